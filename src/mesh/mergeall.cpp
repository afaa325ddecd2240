/*
 * The tree is gathered before takeContents() deletes it; root->pos is then zero, being already
 * added to the vertices.
 */
#include "mergeall.h"

#include "mesh.h"

#include <memory>

void mergeAllParts(Mesh* root)
{
    const std::unique_ptr<Mesh> merged(root->mergeTree());
    root->takeContents(*merged);
    root->computeInfo();
}
