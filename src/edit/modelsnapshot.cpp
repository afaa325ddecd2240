/*
 * Turns the live part tree into a flat list of shared, immutable part states and rebuilds the tree
 * from such a list. capture() walks the tree and reuses the state in `lastSeen` when a part's data
 * is unchanged, which lets callers compare snapshots by pointer. Textures are held through
 * KeptTexture records: `alive` finds the record of a live texture by its stamp, and the GPU's
 * deletion callback fills in the picture before the texture goes. restore() first salvages
 * textures and programs from the old tree, then rebuilds, then destroys what was not taken over.
 */
#include "modelsnapshot.h"

#include "mesh/gpu.h"
#include "script/unitscript.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Compares bits rather than values, so a NaN that was not touched counts as unchanged, where ==
// would report a difference every time.
template <class T>
bool sameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    // The empty case is tested first because data() may then be null, which memcmp must not be
    // given even for zero bytes.
    return a.size() == b.size()
        && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <class T>
size_t vectorBytes(const std::vector<T>& v)
{
    return v.size() * sizeof(T);
}

// These overloads, with those of animationOf(), let sameData() read a live part and a stored state
// alike, although the two keep these values in different places.
bool programBuilt(const Mesh& part)
{
    return part.shader.loaded;
}

bool programBuilt(const PartState& state)
{
    return state.programBuilt;
}

const DefaultAnimation& animationOf(const Mesh& part)
{
    return part.defaultAnimation();
}

const DefaultAnimation& animationOf(const PartState& state)
{
    return state.animation;
}

// Exact comparison of everything but the textures, floats by their bits: an edit that changes
// a sign of zero is an edit. `Other` is a part or another state.
template <class Other>
bool sameData(const PartState& s, const Other& o)
{
    return s.name == o.name && sameBytes(s.pos, o.pos) && sameBytes(s.vertex, o.vertex)
        && sameBytes(s.normal, o.normal) && sameBytes(s.index, o.index)
        && sameBytes(s.tcoord, o.tcoord) && s.type == o.type && s.flag == o.flag
        && s.color == o.color && s.rColor == o.rColor && s.fragmentProgram == o.fragmentProgram
        && s.vertexProgram == o.vertexProgram && s.programBuilt == programBuilt(o)
        && s.animation == animationOf(o) && s.texSource == o.texSource
        && s.unitBounds == o.unitBounds;
}

// Copies the same fields that sameData() compares and fill() writes back. A field added to
// PartState belongs in all three, or its changes go unnoticed or are lost on undo.
std::shared_ptr<const PartState> stateOf(const Mesh& part,
                                         std::vector<std::shared_ptr<KeptTexture>> textures)
{
    auto s = std::make_shared<PartState>();
    s->name = part.name;
    s->pos = part.pos;
    s->vertex = part.vertex;
    s->normal = part.normal;
    s->index = part.index;
    s->tcoord = part.tcoord;
    s->textures = std::move(textures);
    s->texSource = part.texSource;
    s->unitBounds = part.unitBounds;
    s->type = part.type;
    s->flag = part.flag;
    s->color = part.color;
    s->rColor = part.rColor;
    s->fragmentProgram = part.fragmentProgram;
    s->vertexProgram = part.vertexProgram;
    s->programBuilt = part.shader.loaded;
    s->animation = part.defaultAnimation();
    return s;
}

// Everything but the textures and the program, which are resolved against what is alive.
void fill(Mesh& part, const PartState& s)
{
    part.name = s.name;
    part.pos = s.pos;
    part.vertex = s.vertex;
    part.normal = s.normal;
    part.index = s.index;
    part.tcoord = s.tcoord;
    part.texSource = s.texSource;
    part.unitBounds = s.unitBounds;
    part.type = s.type;
    part.flag = s.flag;
    part.color = s.color;
    part.rColor = s.rColor;
    part.fragmentProgram = s.fragmentProgram;
    part.vertexProgram = s.vertexProgram;
    part.defaultAnimation() = s.animation;
    part.geometryChanged();
}

// A running script keeps its pieces where the restored part has the name of the part it
// replaces at the same place in the tree.
struct Piece
{
    QString name;
    ScriptState state;
};

} // namespace

bool ModelSnapshot::sameContent(const ModelSnapshot& o) const
{
    // Equal pointers settle most of the work cheaply, and only parts with different states are
    // compared by data. Textures are compared by record, not by pixels, and the selection is left
    // to the caller.
    return parts.size() == o.parts.size()
        && std::equal(parts.begin(), parts.end(), o.parts.begin(),
                      [](const Entry& a, const Entry& b) {
                          return a.parent == b.parent
                              && (a.state == b.state
                                  || (a.state->textures == b.state->textures
                                      && sameData(*a.state, *b.state)));
                      });
}

size_t PartState::bytes() const
{
    return sizeof(PartState) + vectorBytes(vertex) + vectorBytes(normal) + vectorBytes(index)
        + vectorBytes(tcoord) + vectorBytes(textures) * 2
        + size_t(name.size() + fragmentProgram.size() + vertexProgram.size()) * sizeof(QChar);
}

ModelSnapshots::ModelSnapshots(Gpu& gpu) : gpu(gpu)
{
    gpu.addTextureListener(this, [this](uint32_t id) { textureDestroying(id); });
}

ModelSnapshots::~ModelSnapshots()
{
    // The callback captures `this`, so it must not outlive the object.
    gpu.removeTextureListener(this);
}

std::shared_ptr<KeptTexture> ModelSnapshots::keep(uint32_t id)
{
    if (id == 0)
        return nullptr;
    const uint64_t stamp = gpu.textureStamp(id);
    // Returning the existing record for a stamp is what makes texture lists comparable by pointer.
    // An expired entry falls through and is replaced by a new record.
    if (const auto found = alive.find(stamp); found != alive.end()) {
        if (std::shared_ptr<KeptTexture> kept = found->second.lock())
            return kept;
    }
    auto kept = std::make_shared<KeptTexture>(KeptTexture{id, stamp, QImage()});
    if (stamp != 0)
        alive[stamp] = kept;
    else // made outside the GPU interface: nothing tells when it goes, so its picture is kept now
        kept->image = gpu.texturePicture(id);
    return kept;
}

void ModelSnapshots::textureDestroying(uint32_t id)
{
    const auto found = alive.find(gpu.textureStamp(id));
    if (found == alive.end())
        return;
    // The lock succeeds only while some state still holds the record, so the costly read back is
    // skipped for textures nobody can bring back. The picture must be read here, while the texture
    // still exists.
    if (std::shared_ptr<KeptTexture> kept = found->second.lock())
        kept->image = gpu.texturePicture(id);
    alive.erase(found);
}

ModelSnapshot ModelSnapshots::capture(int selection)
{
    // Drops entries whose records went away with their last state while the texture itself lived
    // on.
    for (auto it = alive.begin(); it != alive.end();)
        it = it->second.expired() ? alive.erase(it) : std::next(it);

    ModelSnapshot snapshot;
    snapshot.selection = selection;
    decltype(lastSeen) seen;
    struct Pending
    {
        Mesh* part;
        int parent;
    };
    // An explicit stack gives pre-order: the sibling is pushed before the child, so the child is
    // popped first. A root with child B and sibling C gives root, B, C with parents -1, 0, -1. A
    // parent thus precedes its children, which restore() relies on.
    std::vector<Pending> pending{{Mesh::instance(), -1}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        const int index = int(snapshot.parts.size());
        if (p.part->next)
            pending.push_back({p.part->next, p.parent});
        if (p.part->child)
            pending.push_back({p.part->child, index});

        std::vector<std::shared_ptr<KeptTexture>> textures;
        for (uint32_t id : p.part->tex)
            textures.push_back(keep(id));
        // The address is just a lookup key. A new part at the address of a deleted one is still
        // compared by its data, so it cannot inherit a wrong state.
        const auto last = lastSeen.find(p.part);
        std::shared_ptr<const PartState> state = last != lastSeen.end()
                && last->second->textures == textures && sameData(*last->second, *p.part)
            ? last->second
            : stateOf(*p.part, std::move(textures));
        seen[p.part] = state;
        snapshot.parts.push_back({std::move(state), p.parent});
    }
    // Replacing the whole map also forgets parts that have left the tree, whose addresses may be
    // used again.
    lastSeen = std::move(seen);
    return snapshot;
}

void ModelSnapshots::restore(const ModelSnapshot& snapshot)
{
    Mesh* root = Mesh::instance();
    const QList<Mesh*> old = root->getTree();

    // Take the old parts' textures and programs out, so that deleting the parts spares them.
    std::unordered_map<uint64_t, uint32_t> textures;
    std::vector<uint32_t> untracked;
    // Programs are keyed by their two sources; a multimap, because several parts may each own a
    // program built from the same pair.
    std::multimap<std::pair<QString, QString>, Shader> programs;
    std::vector<Piece> pieces;
    for (Mesh* part : old) {
        for (uint32_t id : part->tex) {
            if (const uint64_t stamp = gpu.textureStamp(id))
                textures[stamp] = id;
            else
                untracked.push_back(id);
        }
        part->tex.clear();
        if (part->shader.loaded) {
            programs.emplace(std::make_pair(part->vertexProgram, part->fragmentProgram),
                             std::move(part->shader));
        }
        pieces.push_back({part->name, part->scriptState()});
    }
    // The link is cleared before the delete starts, so the root never points at freed parts.
    delete std::exchange(root->child, nullptr);
    delete std::exchange(root->next, nullptr);

    std::vector<Mesh*> parts;
    std::vector<Mesh*> lastChild(snapshot.parts.size(), nullptr);
    Mesh* lastTop = nullptr;
    decltype(lastSeen) seen;
    for (const ModelSnapshot::Entry& entry : snapshot.parts) {
        const PartState& s = *entry.state;
        // The first entry is the root, which is refilled in place so that pointers to it stay
        // valid; the other parts are new objects.
        Mesh* part = parts.empty() ? root : new Mesh;
        fill(*part, s);
        for (const std::shared_ptr<KeptTexture>& kept : s.textures) {
            if (!kept)
                part->tex.push_back(0);
            else if (const auto found = textures.find(kept->stamp);
                     kept->stamp && found != textures.end()) {
                part->tex.push_back(found->second);
                // Taking the entry out marks the texture as used, so the clean-up after the loop
                // leaves it alone.
                textures.erase(found);
            } else if (!kept->image.isNull()) {
                // The record is updated in place, so the other snapshots that share it follow the
                // texture to its new id and stamp.
                kept->id = gpu.createTexture(kept->image);
                const uint64_t stamp = gpu.textureStamp(kept->id);
                // Made again, the picture is still the one its file gave.
                for (TextureSource& source : part->texSource)
                    if (kept->stamp && source.stamp == kept->stamp)
                        source.stamp = stamp;
                kept->stamp = stamp;
                kept->image = QImage(); // alive again: read back when it goes next time
                alive[kept->stamp] = kept;
                part->tex.push_back(kept->id);
            } else {
                qWarning() << "a texture of the model could not be made again";
            }
        }
        if (s.programBuilt) {
            // A program with the same sources is moved over instead of being built again.
            const auto found = programs.find({s.vertexProgram, s.fragmentProgram});
            if (found != programs.end()) {
                part->shader = std::move(found->second);
                programs.erase(found);
            } else {
                part->shader.loadMemory(s.vertexProgram, s.fragmentProgram);
            }
        }
        const size_t index = parts.size();
        // Compares position and name: if the part at index 3 was "arm" and is "arm" again, its
        // script state carries on; otherwise it starts from the default.
        const bool samePiece = index < pieces.size() && pieces[index].name == s.name;
        part->scriptState() = samePiece ? pieces[index].state : ScriptState();

        if (entry.parent < 0) {
            if (lastTop)
                lastTop->next = part;
            lastTop = part;
        } else {
            // `last` refers to the parent's slot in `lastChild`, so a part is appended without
            // walking its siblings: the first becomes the parent's child, later ones the previous
            // sibling's next.
            Mesh*& last = lastChild[size_t(entry.parent)];
            (last ? last->next : parts[size_t(entry.parent)]->child) = part;
            last = part;
        }
        parts.push_back(part);
        // Registers the new parts under the restored states, so the next capture can share them.
        seen[part] = entry.state;
    }
    // What is left was not claimed by the snapshot. Deleting it triggers textureDestroying(),
    // which saves the pictures that other steps need.
    for (auto& [stamp, id] : textures)
        gpu.destroyTexture(id);
    for (uint32_t& id : untracked)
        gpu.destroyTexture(id);
    for (auto& [sources, program] : programs)
        program.destroy();
    root->computeInfo();
    lastSeen = std::move(seen);
    ORVA::UnitScript::instance()->rebindPieces();
}
