#pragma once

#include "mesh/mesh.h"

#include <QImage>

#include <memory>
#include <unordered_map>
#include <vector>

// A texture as the history keeps it: the live texture while it exists (its id, told from a
// later texture with the same id by its stamp), its picture (top row first) once it is gone.
// A slot that holds no texture (id 0: a texture that did not load) is kept as null.
struct KeptTexture
{
    uint32_t id = 0;
    uint64_t stamp = 0;
    QImage image;
};

// What one part holds of its own, as values: everything a file or the drawing uses. Shared by
// every snapshot in which the part did not change. The script state is left out: it is not the
// model's, and it moves while the model is animated.
struct PartState
{
    QString name;
    Vec3 pos;
    std::vector<Vec3> vertex;
    std::vector<Vec3> normal;
    std::vector<uint32_t> index;
    std::vector<float> tcoord;
    std::vector<std::shared_ptr<KeptTexture>> textures;
    std::vector<TextureSource> texSource;
    std::optional<UnitBounds> unitBounds;
    int32_t type = MESH_TRIANGLES;
    uint32_t flag = 0;
    uint32_t color = 0;
    uint32_t rColor = 0;
    QString fragmentProgram;
    QString vertexProgram;
    bool programBuilt = false;
    DefaultAnimation animation;

    // The bytes of its own data; the pictures of its textures are counted by whoever holds them.
    size_t bytes() const;
};

// The whole model at one moment: its parts in pre-order, each with the position of its parent
// in the list (-1 at the top level), and the selection.
struct ModelSnapshot
{
    struct Entry
    {
        std::shared_ptr<const PartState> state;
        int parent = -1;
        bool operator==(const Entry& o) const { return state == o.state && parent == o.parent; }
    };
    std::vector<Entry> parts;
    int selection = -1;

    // The same parts: cheap, since a part that did not change keeps its state.
    bool sameModel(const ModelSnapshot& o) const { return parts == o.parts; }
    // The same data, also where it was changed and changed back.
    bool sameContent(const ModelSnapshot& o) const;
};

class Gpu;

// Takes snapshots of the current model and puts them back. A part that did not change since
// the last snapshot shares its state with it, and a texture that still exists is kept as its id:
// its picture is read back only when the texture is about to be deleted while a snapshot holds
// it, so edits of a model with large textures cost next to nothing.
class ModelSnapshots
{
public:
    // Listens to `gpu`'s deletions of textures while it lives.
    explicit ModelSnapshots(Gpu& gpu);
    ~ModelSnapshots();
    ModelSnapshots(const ModelSnapshots&) = delete;
    ModelSnapshots& operator=(const ModelSnapshots&) = delete;

    ModelSnapshot capture(int selection);
    // Makes the model what `snapshot` holds. The root object stays the same; textures and
    // programs still alive are taken over, the others made again. A built unit script moves
    // the restored parts that carry its piece numbers.
    void restore(const ModelSnapshot& snapshot);

private:
    std::shared_ptr<KeptTexture> keep(uint32_t id);
    void textureDestroying(uint32_t id);

    Gpu& gpu;
    // The state last captured or restored for each part of the model.
    std::unordered_map<const Mesh*, std::shared_ptr<const PartState>> lastSeen;
    // The kept textures that are alive, by stamp.
    std::unordered_map<uint64_t, std::weak_ptr<KeptTexture>> alive;
};
