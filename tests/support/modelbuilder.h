#pragma once

#include "mesh/vec3.h"

#include <QString>

#include <initializer_list>

class Mesh;

// Small models for tests, built in the current model (Mesh::instance()).

struct PartSketch
{
    const char* name;
    int parent; // index of the parent in the list, -1 for the top level
    Vec3 pos;
};

// Fills the current model with `parts`, listed in depth-first order, each with one triangle,
// and numbers them.
void buildModel(std::initializer_list<PartSketch> parts);

// Fills the current model with a chain of `length` parts named "p0", "p1", ..., each the only
// child of the one before, each with one triangle.
void buildChain(int length);

// The tree below and after `first` as text, "name(children) sibling".
QString treeStructure(const Mesh* first);
