#pragma once

#include "outcome.h"
#include "partbuffers.h"
#include "shader.h"
#include "unitbounds.h"
#include "vec3.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

// The normals computeNormals() gives the vertices of an index list: at each vertex the mean of
// the unit normals of the drawn triangles around it, counter-clockwise seen from the front.
std::vector<Vec3> smoothNormals(int32_t type, const std::vector<uint32_t>& index,
                                const std::vector<Vec3>& vertex);

// Index-list kinds (`type`).
enum : int32_t
{
    MESH_TRIANGLES = 0,     // each 3 indices form a triangle
    MESH_TRIANGLE_STRIP = 1 // all indices form one strip; 0xFFFFFFFF restarts it
};

// The strip restart value; never a vertex number.
constexpr uint32_t MESH_RESTART = 0xFFFFFFFFu;

// Surface flags (`flag`).
enum : uint32_t
{
    SURFACE_DEFINED = 0x01,
    SURFACE_REFLECTIVE = 0x02,
    SURFACE_LIGHTED = 0x04,
    SURFACE_TEXTURED = 0x08,
    SURFACE_GOURAUD = 0x10,
    SURFACE_BLENDED = 0x20,
    SURFACE_PLAYER_COLOR = 0x40,
    SURFACE_GLSL = 0x80,
    SURFACE_SHARE_TEXTURES = 0x100
};

// The surface of a new part: lit and smooth (0x15).
constexpr uint32_t SURFACE_DEFAULT = SURFACE_DEFINED | SURFACE_LIGHTED | SURFACE_GOURAUD;

// Default-animation bits (`animFlags`).
enum : uint8_t
{
    ANIM_ROTATION = 0x01,
    ANIM_ROTATION_PERIODIC = 0x02,
    ANIM_ROTATION_SINUS = 0x04,
    ANIM_TRANSLATION = 0x10,
    ANIM_TRANSLATION_PERIODIC = 0x20,
    ANIM_TRANSLATION_SINUS = 0x40
};

// Script state bits (`scriptFlags`).
enum : uint32_t
{
    PIECE_HIDDEN = 0x01,
    PIECE_EXPLODING = 0x08,
    PIECE_DONT_CACHE = 0x20,
    PIECE_DONT_SHADE = 0x40,
    PIECE_GAME_POSE = 0x100 // posed by a game's script: turned in the game's order (Ry·Rx·Rz)
};

// The bit of `explodeFlags` that makes an exploding part fall.
constexpr int32_t EXPLODE_FALL = 0x04;

// The state a unit script drives along one axis.
struct AxisAnimation
{
    float moveSpeed = 0.0f;
    float moveDistance = 0.0f;
    float rotAngle = 0.0f;
    float rotSpeed = 0.0f;
    float rotAccel = 0.0f;
    float angle = 0.0f;
    float pos = 0.0f;
    bool rotLimit = true;
    bool rotSpeedLimit = false;
    float rotTargetSpeed = 0.0f;
};

// Where the picture of a texture slot comes from: the name the model file gives it (as the file
// has it, folders included), and the stamp (Gpu::textureStamp) of the texture made from that
// file, 0 when the file gave no picture. The slot still holds the file's picture while its
// texture has that stamp; a slot without a texture (id 0) keeps the name for the file it wants.
struct TextureSource
{
    QString name;
    uint64_t stamp = 0;
    bool operator==(const TextureSource& o) const { return name == o.name && stamp == o.stamp; }
};

// What a part does in animation mode when no script drives it: a rotation and a translation,
// each steady or periodic, linear or sinusoidal (the ANIM_ bits of `animFlags`).
struct DefaultAnimation
{
    uint8_t animFlags = 0;
    Vec3 angle0;
    Vec3 angle1;
    float angleW = 0.0f;
    Vec3 translate0;
    Vec3 translate1;
    float translateW = 0.0f;

    // The same values to the bit: an edit that changes a sign of zero is an edit.
    bool operator==(const DefaultAnimation& o) const;
    bool operator!=(const DefaultAnimation& o) const { return !(*this == o); }
};

// What a built unit script drives on a part, and the piece number the build gave it.
struct ScriptState
{
    AxisAnimation axis[3];
    float explodeTime = 0.0f;
    uint32_t scriptFlags = 0;
    int32_t explodeFlags = 0;
    int32_t scriptIndex = -1;
};

// One part ("piece") of the model. Parts form a first-child / next-sibling tree; a part owns its
// `child` and its `next`. The model is the chain of top-level parts that starts at instance().
// Its default animation and its script state are two groups of fields that a part is made of
// (so `part.angle0`, `part.scriptFlags` name them), copied and compared group by group.
class Mesh : public QObject, public DefaultAnimation, public ScriptState
{
    Q_OBJECT

public:
    QString name;
    Vec3 pos;
    Mesh* child = nullptr;
    Mesh* next = nullptr;
    std::vector<Vec3> vertex;
    std::vector<Vec3> normal;
    std::vector<uint32_t> index;
    std::vector<uint32_t> tex;
    // The sources of the texture slots, one per slot of `tex` from the first, where known
    // (shorter when the later slots have none).
    std::vector<TextureSource> texSource;
    std::vector<float> tcoord;
    int32_t type = MESH_TRIANGLES;
    uint32_t flag = SURFACE_DEFAULT;
    uint32_t color = 0xFFFFFFFF;
    uint32_t rColor = 0xFFFFFFFF;
    float radius = 0.0f;
    float squaredRadius = 0.0f;
    Shader shader;
    QString fragmentProgram;
    QString vertexProgram;
    int32_t ID = 0;
    int32_t nbSubObj = 0;
    // On the model root: the unit's declared size, as a unit file gave it or the user set it;
    // unset when none was given (exports then compute it, computeUnitBounds()).
    std::optional<UnitBounds> unitBounds;
    // Left out of the viewport's drawing by the user (the geometry graph's eye): a way of seeing
    // the rest, neither saved nor a change of the model.
    bool hiddenInView = false;
    // Moves on with every change of the arrays (vertex, normal, index, tcoord, type), so the
    // viewport's copies in `buffers` are refilled; every operation that changes them calls
    // geometryChanged().
    uint64_t geometryRevision = 1;
    PartBuffers buffers;

    Mesh();
    // A part that is not the current root is first cleared with destroy() (children, following
    // siblings, textures); every part then releases its program.
    ~Mesh() override;

    DefaultAnimation& defaultAnimation() { return *this; }
    const DefaultAnimation& defaultAnimation() const { return *this; }
    ScriptState& scriptState() { return *this; }
    const ScriptState& scriptState() const { return *this; }

    // The current model root of this thread, made empty on the first call there.
    static Mesh* instance();
    // Makes `root` the model root (a primitive replacing an empty model, a re-parenting drag).
    static void setInstance(Mesh* root);

    // --- tree operations (tree.cpp) ---
    Mesh* getMesh(int id);
    int computeIDs(int firstId);
    void computeSize();
    void computeInfo();
    // Deletes children, following siblings and textures; resets name, flag, colours and ID;
    // emits loaded(). Position, type, program, GLSL sources and animations stay.
    void destroy();
    // destroy(), then every other field back to its construction default: what "New" and
    // every loader give the root before filling it. The object stays the same.
    void clearModel();
    // Called on the root: deletes the part of that ID with its subtree. Deleting the root
    // itself gives its object to the next top-level part, or, when there is none, leaves an
    // empty model (clearModel()).
    void deleteMesh(int id);
    // This part takes everything `source` holds (name, position, children and following
    // siblings, geometry, textures, program and its sources, surface, animation, script state,
    // numbering), and `source` is left as a new part; what this part held before is deleted.
    // The object itself stays the same, so whoever holds it (the model root) keeps it. `source`
    // must not belong to this part's tree. Emits nothing.
    void takeContents(Mesh& source);
    QList<Mesh*> getTree();
    Vec3 getPosition(int id);
    Mesh* getPieceByName(const QString& pieceName);
    Mesh* getPieceByScriptIndex(int scriptPosition);
    void resetScriptData();
    void resetScriptIndex();
    // Deletes the texture of slot `k` and the slot; the slots after it move down with their
    // sources.
    void removeTextureSlot(size_t k);
    // Swaps two texture slots with their sources.
    void swapTextureSlots(size_t a, size_t b);
    // Called on the root: true for a model as "New" leaves it, a root with the construction
    // defaults (no children, siblings, geometry, textures, name, position, surface, programs or
    // default animation). An empty model has nothing to select, and a new shape replaces it.
    bool isEmptyModel() const;

    // --- geometry of one part (geometry.cpp) ---
    void geometryChanged() { ++geometryRevision; }
    void computeNormals();
    void invertOrientation();
    void toTriangles();

    // --- script animation step (animate.cpp) ---
    void animate(float dt);

    // --- split, merge and weld (weld.cpp, split.cpp, merge.cpp) ---
    // Merges the vertices whose position (and texture coordinates, when the part has them) are
    // exactly equal, keeps `type`, recomputes the normals. Entries naming no vertex become the
    // restart value.
    void mergeVertices();
    // Cuts the part into one part per connected piece: the part keeps the piece of its first
    // vertex (name + "0"), the others follow it in its chain (name + number, the last piece
    // first) with the part's position, surface, program, default animation and copies of its
    // textures (settings included). A part without a whole triangle stays as it is.
    void splitComponents();
    // A new part (the caller's) with the triangles of this part, its following siblings and all
    // their descendants in this part's parent's frame; it takes this part's name, surface and
    // program, and has no textures and no texture coordinates.
    Mesh* mergeTree();
    // Called on the root: the ID of the part's parent, -1 for a top-level part, -2 for no part.
    int getParentID(int id);
    // Merges sibling parts of the current model into the first one, which it returns (null for
    // an empty list); the others are deleted, their children move to the first. When the root
    // is merged away, the next top-level part becomes the root.
    static Mesh* mergeParts(QList<Mesh*> parts);

    // --- texture coordinates (uv.cpp) ---
    // Each replaces `tcoord` (two floats per vertex, in [0, 1]), makes the part MESH_TRIANGLES
    // and recomputes its normals. basicUV() leaves a part without a whole triangle unchanged.
    void basicUV();
    void sphericalUV();
    void autoUV();

    // --- picking (raycast.cpp): origin and hit point in the frame of the parent ---
    int rayHit(const Vec3& origin, const Vec3& direction, Vec3& hit);

    // --- files (src/formats) ---
    // Dispatch by extension, any case, through the table of formats (modelformats.h). This
    // and every loadXXX read the file into a new model, which replaces this one's contents
    // (the object staying the same) only when the read is ok or partial; a failed read leaves
    // the model as it was. The readXXX entries fill this part from a device.
    Outcome load(const QString& fileName);
    Outcome loadVLX(const QString& fileName);
    Outcome saveVLX(const QString& fileName);
    Outcome readVLX(QIODevice* device);
    Outcome writeVLX(QIODevice* device);
    Outcome loadS3O(const QString& fileName);
    Outcome saveS3O(const QString& fileName);
    Outcome loadOBJ(const QString& fileName);
    Outcome saveOBJ(const QString& fileName);
    Outcome load3DS(const QString& fileName, float scale);
    Outcome loadASC(const QString& fileName, float size);
    Outcome load3DO(const QString& fileName);
    Outcome read3DOPiece(QIODevice* device);

signals:
    void loaded();
};

// --- shared textures (texturesharing.cpp) ---
// A part shares its textures when its "share textures" bit is set: it is then drawn, edited and
// written with the texture list of the model root (Mesh::instance()) instead of its own.
bool sharesTextures(const Mesh& part);
// The part whose texture list `part` draws with: the model root when the part shares, the part
// itself otherwise.
Mesh& textureOwner(Mesh& part);
const Mesh& textureOwner(const Mesh& part);
// Every part of the model that draws with `part`'s texture list, in depth-first pre-order: the
// root and the sharing parts when that list is the root's, `part` alone otherwise.
QList<Mesh*> textureSharers(Mesh& part);
// A part made into the model (a new shape) shares the root's textures when the root does.
void joinTextureSharing(Mesh& newPart);
