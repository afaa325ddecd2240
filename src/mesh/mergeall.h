#pragma once

class Mesh;

// Gathers the geometry of the whole model into the root, which stays the same object: what the
// editor's "Merge all" does.
void mergeAllParts(Mesh* root);
