/*
 * Lets parts draw on one common set of textures: a part whose flag has SURFACE_SHARE_TEXTURES
 * resolves to the root, Mesh::instance(), and others to themselves.
 */
#include "mesh.h"

bool sharesTextures(const Mesh& part)
{
    return part.flag & SURFACE_SHARE_TEXTURES;
}

Mesh& textureOwner(Mesh& part)
{
    return sharesTextures(part) ? *Mesh::instance() : part;
}

const Mesh& textureOwner(const Mesh& part)
{
    return sharesTextures(part) ? *Mesh::instance() : part;
}

QList<Mesh*> textureSharers(Mesh& part)
{
    Mesh* root = Mesh::instance();
    if (&textureOwner(part) != root)
        return {&part};
    QList<Mesh*> sharers;
    for (Mesh* each : root->getTree()) {
        // The root is listed even without the flag, since flagged parts resolve to it.
        if (each == root || sharesTextures(*each))
            sharers.append(each);
    }
    return sharers;
}

void joinTextureSharing(Mesh& newPart)
{
    if (sharesTextures(*Mesh::instance()))
        newPart.flag |= SURFACE_SHARE_TEXTURES;
}
