#include "mergeall.h"

#include "mesh.h"

void mergeAllParts(Mesh* root)
{
    Mesh* merged = root->mergeTree();
    root->destroy();
    root->copy(merged);
    root->computeInfo();
    // The root now holds the merged part's data; what the merged part still names is the
    // root's, so it is emptied before it goes.
    merged->child = merged->next = nullptr;
    merged->tex.clear();
    delete merged;
}
