/*
 * Edits the current model and its texture lists. Adding, splitting, deleting and merging parts end
 * with computeInfo() on the root. Texture commands go through textureOwner(), because the list a
 * part draws with may belong to another part, and mapping and welding visit each part that
 * textureSharers() returns. Indices and IDs are checked before anything changes.
 */
#include "commands.h"

#include "mesh/gpu.h"
#include "mesh/mesh.h"
#include "mesh/uvlayout.h"

#include <QSet>

#include <utility>

namespace {

bool names(const std::vector<uint32_t>& list, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge number. A list of 3
    // accepts 0 to 2.
    return index >= 0 && size_t(index) < list.size();
}

} // namespace

void attachShape(Mesh* selected, std::unique_ptr<Mesh> part)
{
    Mesh* root = Mesh::instance();
    joinTextureSharing(*part);
    if (selected) {
        // `link` is the address of the pointer to fill: `child` itself when there are no children,
        // otherwise the last child's `next`. One loop serves both cases.
        Mesh** link = &selected->child;
        while (*link)
            link = &(*link)->next;
        *link = part.release();
    } else if (root->isEmptyModel()) {
        // The part is not released here, so its emptied object is deleted when the function
        // returns.
        root->takeContents(*part);
    } else {
        Mesh* last = root;
        while (last->next)
            last = last->next;
        last->next = part.release();
    }
    root->computeInfo();
}

void splitParts(const QList<Mesh*>& parts)
{
    for (Mesh* part : parts)
        part->splitComponents();
    Mesh::instance()->computeInfo();
}

void deletePart(int id)
{
    Mesh::instance()->deleteMesh(id);
    Mesh::instance()->computeInfo();
}

bool mergeSiblings(const QList<int>& ids)
{
    Mesh* root = Mesh::instance();
    // The -2 is never compared, since an empty list skips the loop; the function then returns
    // false.
    const int parent = ids.isEmpty() ? -2 : root->getParentID(ids.first());
    QList<Mesh*> parts;
    QSet<const Mesh*> listed;
    for (int id : ids) {
        Mesh* part = root->getMesh(id);
        if (!part || root->getParentID(id) != parent)
            return false;
        // A repeated ID counts once: 4, 4, 7 merges parts 4 and 7, so no part is merged into
        // itself.
        if (!listed.contains(part)) {
            listed.insert(part);
            parts.append(part);
        }
    }
    // Reached only after each ID has passed, so a refusal halfway through the list leaves the
    // model whole.
    Mesh::mergeParts(parts);
    // Merging the root into another top-level part makes that part the root.
    Mesh::instance()->computeInfo();
    return !parts.isEmpty();
}

bool arrangeParts(const std::vector<PartPlacement>& placements)
{
    Mesh* root = reparentParts(Mesh::instance(), placements);
    // The current root is replaced only when a new one came back; a null result leaves it in
    // place.
    if (root)
        Mesh::setInstance(root);
    return root;
}

void mapTextureCoordinates(Mesh& part, UVMapping mapping)
{
    const QList<Mesh*> sharers = textureSharers(part);
    for (Mesh* each : sharers) {
        switch (mapping) {
        case UVMapping::Basic:
            each->basicUV();
            break;
        case UVMapping::Spherical:
            each->sphericalUV();
            break;
        case UVMapping::Auto:
            each->autoUV();
            break;
        }
    }
    // Tiling waits until each sharer has its new coordinates. A part that is alone on its list
    // keeps them as mapped.
    if (sharers.size() > 1) // the shared list
        tileUV(sharers);
}

void weldVertices(Mesh& part)
{
    for (Mesh* each : textureSharers(part))
        each->mergeVertices();
}

void shareTextures(bool share)
{
    // Only the sharing bit changes; the other surface flags of each part stay as they are.
    for (Mesh* each : Mesh::instance()->getTree())
        each->flag = share ? each->flag | SURFACE_SHARE_TEXTURES
                           : each->flag & ~uint32_t(SURFACE_SHARE_TEXTURES);
}

void addTexture(Mesh& part, uint32_t id)
{
    textureOwner(part).tex.push_back(id);
}

void addLayoutTexture(Mesh& part, int width, int height)
{
    QList<const Mesh*> drawn;
    for (const Mesh* sharer : textureSharers(part))
        drawn.append(sharer);
    const QImage layout = drawUVLayout(drawn, width, height);
    textureOwner(part).tex.push_back(Gpu::current()->createTexture(layout));
}

// The read-back has the bottom row first; made a texture again, it is the picture upside down.
bool flipTexture(Mesh& part, int index)
{
    std::vector<uint32_t>& list = textureOwner(part).tex;
    if (!names(list, index))
        return false;
    Gpu* gpu = Gpu::current();
    // The picture must be read before its texture is destroyed. The new texture takes the same
    // slot, so the order of the list holds.
    const QImage image = gpu->textureImage(list[size_t(index)]);
    gpu->destroyTexture(list[size_t(index)]);
    list[size_t(index)] = gpu->createTexture(image);
    return true;
}

bool deleteTexture(Mesh& part, int index)
{
    Mesh& owner = textureOwner(part);
    if (!names(owner.tex, index))
        return false;
    owner.removeTextureSlot(size_t(index));
    return true;
}

bool moveTexture(Mesh& part, int index, int to)
{
    Mesh& owner = textureOwner(part);
    // Both positions must exist: in a list of 3, moving 2 to 3 is refused. The two slots trade
    // places and those between stay put.
    if (!names(owner.tex, index) || !names(owner.tex, to))
        return false;
    owner.swapTextureSlots(size_t(index), size_t(to));
    return true;
}
