/*
 * Flattens a mesh tree into a list of parts measured in elmos, and carries a pose held in elmos
 * and radians back to the mesh. of() numbers the parts in the order getTree() returns them. That
 * number is also the piece index in GameAnimation and the slot applyPose() writes to, so the three
 * orders must agree.
 */
#include "gamemodel.h"

#include "gameanimation.h"

#include "mesh/matrix4.h"
#include "mesh/mesh.h"

#include <QFileInfo>

#include <cmath>
#include <unordered_map>

namespace {

constexpr float DEGREES_PER_RADIAN = float(180.0 / M_PI);

bool isTado(const QString& modelFile)
{
    return QFileInfo(modelFile).suffix().compare(QLatin1String("3do"), Qt::CaseInsensitive) == 0;
}

} // namespace

GameModel GameModel::of(Mesh* root, const QString& modelFile)
{
    GameModel model;
    if (isTado(modelFile)) {
        model.unitsPerElmo = 1.0f;
        model.namesAnyCase = true;
    }
    const QList<Mesh*> tree = root->getTree();
    std::unordered_map<const Mesh*, int> index;
    model.parts.reserve(size_t(tree.size()));
    for (Mesh* part : tree) {
        index[part] = int(model.parts.size());
        Part p;
        p.name = part->name;
        // At 0.5 units per elmo, a part 3 units from its parent gets an offset of 6 elmos.
        p.offset = part->pos / model.unitsPerElmo;
        model.parts.push_back(p);
    }
    // Parents are linked in a second pass, once each part has its number. The root keeps -1, which
    // ends the climb in origin().
    for (Mesh* part : tree)
        for (const Mesh* c = part->child; c; c = c->next)
            model.parts[size_t(index[c])].parent = index[part];
    root->computeSize();
    model.radius = root->radius / model.unitsPerElmo;
    return model;
}

int GameModel::partNamed(const QString& name) const
{
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == name)
            return int(i);
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Vec3 GameModel::origin(const GameAnimation& animation, int index) const
{
    Vec3 point;
    for (int i = index; i >= 0; i = parts[size_t(i)].parent) {
        const GameAnimation::Pose& pose = animation.pose(i);
        const Vec3 turn(pose.rot[0] * DEGREES_PER_RADIAN, pose.rot[1] * DEGREES_PER_RADIAN,
                        pose.rot[2] * DEGREES_PER_RADIAN);
        const Vec3 move(pose.move[0], pose.move[1], pose.move[2]);
        // The climb goes from part to root, so a part's own turn leaves its origin in place and
        // its ancestors' turns swing it. With no turns, an offset of y 10 on a root at y 5 moved
        // by 2 gives 17.
        point = Matrix4::rotationYXZ(turn).transformPoint(point) + parts[size_t(i)].offset + move;
    }
    return point;
}

Vec3 GameModel::position(const GameAnimation& animation, int index) const
{
    const float* m = animation.pose(index).move;
    return Vec3(m[0], m[1], m[2]) * unitsPerElmo;
}

Vec3 GameModel::degrees(const GameAnimation& animation, int index) const
{
    const float* r = animation.pose(index).rot;
    const auto shown = [](float radians) {
        const float turn = wrapTurn(radians);
        // 270 degrees comes out as -90.
        return (turn > float(M_PI) ? turn - float(2.0 * M_PI) : turn) * DEGREES_PER_RADIAN;
    };
    return Vec3(shown(r[0]), shown(r[1]), shown(r[2]));
}

void GameModel::applyPose(const GameAnimation& animation, Mesh* root) const
{
    const QList<Mesh*> tree = root->getTree();
    const int count = std::min(int(tree.size()), animation.pieceCount());
    for (int i = 0; i < count; ++i) {
        Mesh* part = tree[i];
        const Vec3 p = position(animation, i), d = degrees(animation, i);
        const float pos[3] = {p.x, p.y, p.z}, angle[3] = {d.x, d.y, d.z};
        for (int k = 0; k < 3; ++k) {
            // The axis is replaced whole, so nothing set there earlier mixes with the pose.
            part->axis[k] = AxisAnimation();
            part->axis[k].pos = pos[k];
            part->axis[k].angle = angle[k];
        }
        part->scriptFlags = PIECE_GAME_POSE | (animation.pose(i).visible ? 0u : PIECE_HIDDEN);
    }
}
