#include "modelinfo.h"

#include "mesh/gpu.h"
#include "mesh/mesh.h"
#include "mesh/triangles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

void appendJsonNumber(QByteArray& out, float value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, int(end - digits));
}

namespace {

void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

template <class Number>
void appendField(QByteArray& out, const char* key, Number value)
{
    out += ", \"";
    out += key;
    out += "\": ";
    out += QByteArray::number(value);
}

// The ID of each part's parent, for every part below the top level: one look at each link,
// where asking the tree part by part would walk it again for each.
std::unordered_map<const Mesh*, int> parentIds(const QList<Mesh*>& parts)
{
    std::unordered_map<const Mesh*, int> parents;
    parents.reserve(size_t(parts.size()));
    for (const Mesh* part : parts)
        for (const Mesh* c = part->child; c; c = c->next)
            parents.emplace(c, part->ID);
    return parents;
}

// Follows the sibling links from the first child, so grandchildren are not counted.
int childCount(const Mesh* part)
{
    int count = 0;
    for (const Mesh* c = part->child; c; c = c->next)
        ++count;
    return count;
}

// Lets the triangle walk decide how the part's type groups its indices, instead of dividing the
// index count by three. The winding has no effect on a count.
qint64 wholeTriangles(const Mesh* part)
{
    qint64 count = 0;
    forEachTriangle(part->type, part->index, Winding::Listed,
                    [&](uint32_t, uint32_t, uint32_t) { ++count; });
    return count;
}

void appendNamedNumber(QByteArray& out, const char* key, float value)
{
    out += ", \"";
    out += key;
    out += "\": ";
    appendJsonNumber(out, value);
}

// The box the texture coordinates span, [u min, v min, u max, v max], when the part has any.
void appendCoordinateBounds(QByteArray& out, const Mesh* part)
{
    if (part->tcoord.size() < 2)
        return;
    float low[2] = {part->tcoord[0], part->tcoord[1]}, high[2] = {low[0], low[1]};
    for (size_t k = 0; k + 1 < part->tcoord.size(); k += 2) {
        for (size_t axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], part->tcoord[k + axis]);
            high[axis] = std::max(high[axis], part->tcoord[k + axis]);
        }
    }
    out += ", \"uv\": [";
    for (const float value : {low[0], low[1], high[0], high[1]}) {
        appendJsonNumber(out, value);
        out += ", ";
    }
    out.chop(2);
    out += "]";
}

// The width and height of each texture of the part, when it has any.
void appendTextureSizes(QByteArray& out, const Mesh* part)
{
    if (part->tex.empty())
        return;
    out += ", \"textureSizes\": [";
    for (size_t k = 0; k < part->tex.size(); ++k) {
        out += k ? ", [" : "[";
        out += QByteArray::number(Gpu::current()->textureWidth(part->tex[k])) + ", "
            + QByteArray::number(Gpu::current()->textureHeight(part->tex[k])) + "]";
    }
    out += "]";
}

void appendScriptState(QByteArray& out, const Mesh* part)
{
    out += ", \"script\": {\"index\": " + QByteArray::number(part->scriptIndex);
    appendField(out, "flags", part->scriptFlags);
    appendNamedNumber(out, "explodeTime", part->explodeTime);
    out += ", \"axes\": [";
    for (int i = 0; i < 3; ++i) {
        const AxisAnimation& a = part->axis[i];
        out += i ? ", {\"pos\": " : "{\"pos\": ";
        appendJsonNumber(out, a.pos);
        appendNamedNumber(out, "angle", a.angle);
        appendNamedNumber(out, "moveSpeed", a.moveSpeed);
        appendNamedNumber(out, "moveDistance", a.moveDistance);
        appendNamedNumber(out, "rotSpeed", a.rotSpeed);
        appendNamedNumber(out, "rotAngle", a.rotAngle);
        out += "}";
    }
    out += "]}";
}

// Each texture slot: the name the model file gave it (empty when none) and whether a picture
// is in it.
void appendTextureSlots(QByteArray& out, const Mesh* part)
{
    if (part->tex.empty())
        return;
    out += ", \"textureSlots\": [";
    for (size_t k = 0; k < part->tex.size(); ++k) {
        out += k ? ", {\"name\": " : "{\"name\": ";
        appendString(out, k < part->texSource.size() ? part->texSource[k].name : QString());
        out += part->tex[k] ? ", \"loaded\": true}" : ", \"loaded\": false}";
    }
    out += "]";
}

// The unit's declared size in model units; null when the model declares none.
void appendUnitBounds(QByteArray& out, const Mesh* root)
{
    out += ", \"unitBounds\": ";
    if (!root->unitBounds) {
        out += "null";
        return;
    }
    out += "{\"radius\": ";
    appendJsonNumber(out, root->unitBounds->radius);
    appendNamedNumber(out, "height", root->unitBounds->height);
    out += ", \"midpoint\": ";
    appendJsonVec3(out, root->unitBounds->midpoint);
    out += "}";
}

// Bytes of the text of one part (about 300 for a textured part, 500 with its script state).
constexpr qsizetype PART_BYTES = 512;

} // namespace

void appendJsonVec3(QByteArray& out, const Vec3& v)
{
    out += "[";
    appendJsonNumber(out, v.x);
    out += ", ";
    appendJsonNumber(out, v.y);
    out += ", ";
    appendJsonNumber(out, v.z);
    out += "]";
}

void printInfo(QByteArray json)
{
    json += '\n'; // in the room the text was made with, not in a copy
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
}

QByteArray modelInfoJson(const QString& fileName, Mesh* root, bool scriptState,
                         const PartFields& extra)
{
    const QList<Mesh*> parts = root->getTree();
    // Room for what a part usually takes, so that the text seldom moves as it grows: each move
    // copies it into fresh memory.
    QByteArray out;
    out.reserve(PART_BYTES * (parts.size() + 1));
    out += "{\"file\": ";
    appendString(out, fileName);
    out += ", \"parts\": [";
    qint64 vertices = 0, indices = 0, triangles = 0;
    const std::unordered_map<const Mesh*, int> parents = parentIds(parts);
    for (int i = 0; i < parts.size(); ++i) {
        const Mesh* part = parts[i];
        out += i ? ", {" : "{";
        out += "\"id\": " + QByteArray::number(part->ID);
        const auto parent = parents.find(part);
        appendField(out, "parent", parent == parents.end() ? -1 : parent->second);
        out += ", \"name\": ";
        appendString(out, part->name);
        out += ", \"pos\": ";
        appendJsonVec3(out, part->pos);
        appendField(out, "type", part->type);
        appendField(out, "vertices", qint64(part->vertex.size()));
        appendField(out, "indices", qint64(part->index.size()));
        appendField(out, "tcoords", qint64(part->tcoord.size()));
        appendField(out, "normals", qint64(part->normal.size()));
        appendField(out, "textures", qint64(part->tex.size()));
        appendCoordinateBounds(out, part);
        appendTextureSizes(out, part);
        appendTextureSlots(out, part);
        appendField(out, "flag", part->flag);
        appendField(out, "color", part->color);
        appendField(out, "children", childCount(part));
        if (scriptState)
            appendScriptState(out, part);
        if (extra)
            extra(out, i);
        out += "}";
        vertices += qint64(part->vertex.size());
        indices += qint64(part->index.size());
        triangles += wholeTriangles(part);
    }
    out += "]";
    appendUnitBounds(out, root);
    out += ", \"totals\": {\"parts\": " + QByteArray::number(parts.size());
    appendField(out, "vertices", vertices);
    appendField(out, "indices", indices);
    appendField(out, "triangles", triangles);
    out += "}}";
    return out;
}
