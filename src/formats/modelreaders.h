#pragma once

#include "../mesh/outcome.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class Mesh;

// The byte-level entry points of the model readers. Each fills `model`, a new part (or a
// cleared one), with the model held in the `size` bytes at `data` and never reads beyond them;
// `fileName` names the data in messages, and the textures and material files it names are
// looked for beside it. The parts come out numbered (computeInfo()). The file entries
// (Mesh::load and the Mesh::loadXXX functions) read the file whole and call these.
Outcome readVLXData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
Outcome readS3OData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
Outcome readOBJData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
// The model is scaled by `scale`.
Outcome read3DSData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float scale);
// The model is scaled to a bounding-box diagonal of `diagonal`.
Outcome readASCData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float diagonal);
Outcome read3DOData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
