#include "defaultanimation.h"

#include "mesh.h"

#include <cmath>
#include <cstring>

namespace {

// `on`, `periodic` and `sinus` are the three bits of one animation (rotation or translation).
Vec3 evaluate(unsigned flags, unsigned on, unsigned periodic, unsigned sinus, const Vec3& v0,
              const Vec3& v1, float frequency, double t)
{
    if (!(flags & on))
        return {};
    if (!(flags & periodic))
        return v0 * static_cast<float>(t);
    float s;
    if (flags & sinus) {
        // In double: hours into the clock, a product in single precision is degrees off.
        s = static_cast<float>(0.5 + 0.5 * std::cos(t * frequency));
    } else {
        // A triangle wave between 0 and 1.
        const auto x = static_cast<float>(t * frequency);
        const float k = std::trunc(x);
        s = x - k;
        if (std::fmod(k, 2.0f) != 0.0f)
            s = 1.0f - s;
    }
    return v1 * (1.0f - s) + v0 * s;
}

template <class T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

bool DefaultAnimation::operator==(const DefaultAnimation& o) const
{
    return animFlags == o.animFlags && sameBits(angle0, o.angle0) && sameBits(angle1, o.angle1)
        && sameBits(angleW, o.angleW) && sameBits(translate0, o.translate0)
        && sameBits(translate1, o.translate1) && sameBits(translateW, o.translateW);
}

Vec3 defaultRotation(const Mesh& part, double t)
{
    return evaluate(part.animFlags, ANIM_ROTATION, ANIM_ROTATION_PERIODIC, ANIM_ROTATION_SINUS,
                    part.angle0, part.angle1, part.angleW, t);
}

Vec3 defaultTranslation(const Mesh& part, double t)
{
    return evaluate(part.animFlags, ANIM_TRANSLATION, ANIM_TRANSLATION_PERIODIC,
                    ANIM_TRANSLATION_SINUS, part.translate0, part.translate1, part.translateW, t);
}
