#pragma once

#include <QByteArray>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <vector>

class Mesh;

// One polygon of a 3DO piece, as its file gives it.
struct Face3DO
{
    uint32_t firstCorner = 0; // into Piece3DO::corners
    uint32_t cornerCount = 0;
    int32_t texture = -1; // into the model's texture names; -1: the face names none
    int32_t colour = 0;   // the palette entry of a face without a texture, as stored
};

// The polygons of one part, whose vertices are read.
struct Piece3DO
{
    Mesh* part = nullptr;
    std::vector<uint32_t> corners; // vertex numbers of the part, face after face
    std::vector<Face3DO> faces;
};

struct Texturing3DO
{
    QStringList missing; // texture names that give no picture, once each, in the order met
    // Some pictures did not fit in one texture: their faces show palette colours instead.
    bool tooLarge = false;
    QSize atlas; // the size of the model's texture; empty for a model without faces
};

// Cuts the polygons into triangles and covers them as the game does: the picture of the
// texture a face names (from the game folder of the model at `modelPath`) stretched once over
// it, else the face's palette colour. The pictures and colours of the whole model go into one
// pair of textures of the unit program, held by `root` and shared by every part. A vertex
// keeps its number and takes the texture coordinates of the first corner it is; corners that
// need others get copies after the file's vertices, with the normal of their vertex.
Texturing3DO texture3DOModel(Mesh& root, std::vector<Piece3DO>& pieces,
                             const std::vector<QByteArray>& names, const QString& modelPath);
