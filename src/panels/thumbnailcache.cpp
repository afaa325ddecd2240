#include "thumbnailcache.h"

#include "render/gfx.h"

namespace {

// The texel under the centre of each thumbnail pixel, taken from the texture's picture (top row
// first): one pass over the thumbnail whatever the size of the texture. It shows the colours alone:
// the alpha of a model's texture is often a mask (the team colour of S3O textures, 0 all over),
// through which the thumbnail would show nothing.
QImage thumbnailOf(const QImage& picture, int side)
{
    if (picture.isNull())
        return {};
    const QImage texels = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = texels.width(), height = texels.height();
    QImage thumbnail(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        const int row = int((2 * y + 1) * int64_t(height) / (2 * side));
        const auto* from = reinterpret_cast<const QRgb*>(texels.constScanLine(row));
        auto* to = reinterpret_cast<QRgb*>(thumbnail.scanLine(y));
        for (int x = 0; x < side; ++x)
            to[x] = from[(2 * x + 1) * int64_t(width) / (2 * side)] | 0xFF000000u;
    }
    return thumbnail;
}

} // namespace

QImage ThumbnailCache::thumbnail(uint32_t id)
{
    const uint64_t stamp = Gfx::instance()->textureStamp(id);
    if (stamp == 0)
        return {};
    const auto found = entries.find(id);
    if (found != entries.end() && found->second.stamp == stamp)
        return found->second.image;
    const QImage image = thumbnailOf(Gfx::instance()->texturePicture(id), side);
    entries[id] = {stamp, image};
    return image;
}

void ThumbnailCache::prune()
{
    Gfx* gfx = Gfx::instance();
    for (auto it = entries.begin(); it != entries.end();) {
        if (gfx->textureStamp(it->first) != it->second.stamp)
            it = entries.erase(it);
        else
            ++it;
    }
}
