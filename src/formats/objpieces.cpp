/*
 * Translates between object names in the piece convention and a tree of linked parts. Going out, a
 * piece's name, offset and parent are joined into one line of text. Coming in, every part's name
 * is parsed and the parents are resolved to places before any part is changed, so a refusal costs
 * nothing. After that, vectors for parts, pieces, parents, offsets and origins run in parallel,
 * the same place in each meaning the same piece, and every step has to keep that match.
 */
#include "objpieces.h"

#include "s3oformat.h"

#include "../mesh/gpu.h"
#include "../mesh/mesh.h"
#include "../mesh/walk.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

namespace {

// A missing key leaves `value` as it was; text that is no number sets it to 0. Both return false.
bool numberField(const QHash<QString, QString>& fields, const char* key, float& value)
{
    const auto found = fields.find(QLatin1String(key));
    if (found == fields.end())
        return false;
    bool ok = false;
    value = found->toFloat(&ok);
    return ok;
}

// The pieces' parents as places in `pieces`, -1 for a root; false when a parent is unknown or
// the links loop.
bool linkParents(const std::vector<ObjPieces::Piece>& pieces, std::vector<int>& parent)
{
    QHash<QString, int> byName;
    for (int i = int(pieces.size()) - 1; i >= 0; --i)
        byName.insert(pieces[size_t(i)].name, i); // the first of a name wins
    parent.assign(pieces.size(), -1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].parent.isEmpty())
            continue;
        const auto found = byName.find(pieces[i].parent);
        // A piece may not be its own parent, but a later piece called "a" with parent "a" passes:
        // the name leads to the first "a".
        if (found == byName.end() || size_t(*found) == i)
            return false;
        parent[i] = *found;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        int at = int(i);
        // Without a loop, a climb visits each piece once at most, so more steps than pieces proves
        // a loop: two pieces naming each other fail at step 3. Passing also means that some piece
        // is a root, which the searches for -1 rely on.
        for (size_t steps = 0; at >= 0; ++steps, at = parent[size_t(at)]) {
            if (steps > pieces.size())
                return false;
        }
    }
    return true;
}

// The model-space origin of every piece: its offset added to its parent's, each parent's first.
std::vector<Vec3> origins(const std::vector<Vec3>& offset, const std::vector<int>& parent)
{
    std::vector<Vec3> origin(offset.size());
    std::vector<bool> known(offset.size(), false);
    std::vector<size_t> path;
    for (size_t i = 0; i < offset.size(); ++i) {
        // Climbs to a root or to an origin already known, then works back down, so that a parent
        // is summed before its child. Offsets 1, 2 and 3 down a chain give origins 1, 3 and 6, in
        // whatever order the pieces are listed. It ends only because linkParents() refused loops.
        for (size_t at = i; !known[at]; at = size_t(parent[at])) {
            path.push_back(at);
            if (parent[at] < 0)
                break;
        }
        for (; !path.empty(); path.pop_back()) {
            const size_t at = path.back();
            origin[at] = (parent[at] < 0 ? Vec3() : origin[size_t(parent[at])]) + offset[at];
            known[at] = true;
        }
    }
    return origin;
}

// Links the parts as the pieces say: each the last child of its parent, the roots one after
// the other from the model object, which must stay the first root: when the file names
// another piece first, the two parts trade contents.
void relink(std::vector<Mesh*>& part, const std::vector<int>& parent)
{
    for (Mesh* p : part)
        p->child = p->next = nullptr;
    const size_t first = size_t(std::find(parent.begin(), parent.end(), -1) - parent.begin());
    if (first != 0) {
        Mesh held;
        held.takeContents(*part[first]);
        part[first]->takeContents(*part[0]);
        part[0]->takeContents(held);
        // The pointers follow the contents, so part[i] still holds piece i and part[first] is now
        // the model object.
        std::swap(part[0], part[first]);
    }
    // For each part, the slot that its next child goes into: first its own `child`, then the
    // `next` of the child added last. The slots lie inside the objects, so they are taken after
    // the trade.
    std::vector<Mesh**> lastChild(part.size());
    for (size_t i = 0; i < part.size(); ++i)
        lastChild[i] = &part[i]->child;
    Mesh** lastRoot = &part[first]->next;
    for (size_t i = 0; i < part.size(); ++i) {
        if (i == first)
            continue;
        // A reference, so that moving the slot on is remembered for the next sibling.
        Mesh**& last = parent[i] >= 0 ? lastChild[size_t(parent[i])] : lastRoot;
        *last = part[i];
        last = &part[i]->next;
    }
}

// The root's texture names become the names of its two named; the parts drawn with the same
// texture as the root share the root's, as the pieces of a unit file do.
void restoreTextures(Mesh& root, const ObjPieces::Piece& piece, const std::vector<Mesh*>& parts)
{
    const QString rootTexture = root.texSource.empty() ? QString() : root.texSource[0].name;
    for (Mesh* part : parts) {
        const bool same = part != &root && !rootTexture.isEmpty() && !part->texSource.empty()
            && part->texSource[0].name == rootTexture;
        if (!same)
            continue;
        // The ids go before the list that holds them is cleared.
        for (uint32_t& id : part->tex)
            Gpu::current()->destroyTexture(id);
        part->tex.clear();
        part->texSource.clear();
        part->flag |= SURFACE_SHARE_TEXTURES | SURFACE_TEXTURED;
    }
    const QString names[2] = {piece.fields.value(QStringLiteral("t1")),
                              piece.fields.value(QStringLiteral("t2"))};
    // t2 keeps the second place even without t1, so t2 alone still makes two entries.
    const size_t named = !names[1].isEmpty() ? 2 : !names[0].isEmpty() ? 1 : 0;
    if (named == 0)
        return;
    // Grows the lists but never shortens them; an added slot has texture id 0. Only names and
    // stamps change below, the ids stay.
    root.tex.resize(std::max(root.tex.size(), named), 0);
    root.texSource.resize(std::max(root.texSource.size(), named));
    for (size_t k = 0; k < named; ++k)
        root.texSource[k] = {names[k], Gpu::current()->textureStamp(root.tex[k])};
    root.flag |= SURFACE_SHARE_TEXTURES;
}

// The unit's size the root's line gives, each value it leaves out computed.
void restoreBounds(Mesh& root, const ObjPieces::Piece& piece)
{
    float h = 0, r = 0, mx = 0, my = 0, mz = 0;
    const bool given[5] = {numberField(piece.fields, "h", h), numberField(piece.fields, "r", r),
                           numberField(piece.fields, "mx", mx), numberField(piece.fields, "my", my),
                           numberField(piece.fields, "mz", mz)};
    // With none of the five given, the root's bounds are left alone.
    if (std::find(std::begin(given), std::end(given), true) == std::end(given))
        return;
    UnitBounds bounds = computeUnitBounds(&root);
    if (given[0])
        bounds.height = h / S3o::scale;
    if (given[1])
        bounds.radius = r / S3o::scale;
    if (given[2])
        bounds.midpoint.x = mx / S3o::scale;
    if (given[3])
        bounds.midpoint.y = my / S3o::scale;
    if (given[4])
        bounds.midpoint.z = mz / S3o::scale;
    root.unitBounds = bounds;
}

} // namespace

namespace ObjPieces {

bool parse(const QString& objectName, Piece& piece)
{
    const QStringList items = objectName.split(QLatin1Char(','));
    // Five items are the least: the name, three offsets and the parent.
    if (items.size() < 5 || items[0].isEmpty())
        return false;
    piece = Piece();
    piece.name = items[0];
    for (qsizetype k = 1; k < items.size(); ++k) {
        const qsizetype equals = items[k].indexOf(QLatin1Char('='));
        // Refuses an empty key as well as a missing '='; a trailing comma leaves an empty item and
        // fails here too.
        if (equals <= 0)
            return false;
        // Only the first '=' divides, so a value may contain others. When a key is repeated, the
        // last value stays.
        piece.fields.insert(items[k].left(equals), items[k].mid(equals + 1));
    }
    // The key has to be there even for a root, which writes "p=" with nothing after it.
    if (!piece.fields.contains(QStringLiteral("p")))
        return false;
    piece.parent = piece.fields.value(QStringLiteral("p"));
    float unused;
    // These may be absent, but one that is present has to be a number.
    for (const char* key : {"h", "r", "mx", "my", "mz", "e"}) {
        if (piece.fields.contains(QLatin1String(key)) && !numberField(piece.fields, key, unused))
            return false;
    }
    return numberField(piece.fields, "ox", piece.offset.x)
        && numberField(piece.fields, "oy", piece.offset.y)
        && numberField(piece.fields, "oz", piece.offset.z);
}

QString number(float value)
{
    char digits[32];
    // to_chars() writes no terminating zero and ignores the locale; the returned end gives the
    // length. 0.1f becomes "0.1".
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return QString::fromLatin1(digits, qsizetype(end - digits));
}

QString safeName(QString name)
{
    return name.replace(QLatin1Char(','), QLatin1Char('_'));
}

// The parent's name gets the same replacement as the piece's own, so "a,b" is "a_b" in both places
// and the link still matches. The offset is written unscaled: the caller passes file units.
QString line(const QString& name, const Vec3& offset, const QString& parent, const QString& extra)
{
    return safeName(name) + QStringLiteral(",ox=") + number(offset.x) + QStringLiteral(",oy=")
        + number(offset.y) + QStringLiteral(",oz=") + number(offset.z) + QStringLiteral(",p=")
        + safeName(parent) + extra;
}

bool restore(Mesh& model)
{
    std::vector<Mesh*> parts;
    std::vector<Piece> pieces;
    bool all = true;
    forEachPart(&model, [&](Mesh* part) {
        pieces.emplace_back();
        // After the first failure nothing more is parsed, but the parts are still collected.
        all = all && parse(part->name, pieces.back());
        parts.push_back(part);
    });
    std::vector<int> parent;
    if (!all || !linkParents(pieces, parent))
        return false;

    std::vector<Vec3> offset;
    for (const Piece& piece : pieces)
        offset.push_back(piece.offset / S3o::scale);
    const std::vector<Vec3> origin = origins(offset, parent);
    for (size_t i = 0; i < parts.size(); ++i) {
        Mesh& part = *parts[i];
        part.name = pieces[i].name;
        part.pos = offset[i];
        // From model space in file units to the piece's own space. With a scale of 2, a root
        // offset of 4 and a child offset of 2 give the child an origin of 3, so its vertex at 10
        // moves to 10 / 2 - 3 = 2.
        for (Vec3& v : part.vertex)
            v = v / S3o::scale - origin[i];
        part.geometryChanged();
    }
    const size_t first = size_t(std::find(parent.begin(), parent.end(), -1) - parent.begin());
    const Piece& root = pieces[first];
    // Comes before the two calls below: only afterwards does `model` hold the contents of the
    // piece that `root` describes.
    relink(parts, parent);
    restoreTextures(model, root, parts);
    restoreBounds(model, root);
    return true;
}

} // namespace ObjPieces
