#pragma once

#include "../mesh/outcome.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class Mesh;
class QIODevice;

// The byte-level entry points of the model readers. Each fills `model`, a new part (or a
// cleared one), with the model held in the `size` bytes at `data` and never reads beyond them;
// `fileName` names the data in messages, and the textures and material files it names are
// looked for beside it. The parts come out numbered (computeInfo()). The file entries
// (Mesh::load and the Mesh::loadXXX functions) read the file whole and call these.
Outcome readVLXData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
Outcome readS3OData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
Outcome readOBJData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
// readOBJData reading every line token by token, without its quick way through the plain v, vt
// and f lines: the reference the quick way is tested against.
Outcome readOBJDataByTokens(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
// readOBJData without the normals, which computeNormalsOfParts() then makes: an OBJ file holds
// no more than positions and faces, so its bytes can go before the normals take their memory.
Outcome readOBJGeometry(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
// readOBJGeometry from a device, read through a buffer of `window` bytes (2 KiB at least) that
// is used again and again: the file is never held whole.
constexpr size_t OBJ_WINDOW_BYTES = size_t(4) << 20;
Outcome readOBJDevice(Mesh& model, QIODevice& device, const QString& fileName,
                      size_t window = OBJ_WINDOW_BYTES);
// The normals of the parts that the OBJ readers make.
void computeNormalsOfParts(Mesh& model);
// The model is scaled by `scale`.
Outcome read3DSData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float scale);
// The model is scaled to a bounding-box diagonal of `diagonal`.
Outcome readASCData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float diagonal);
Outcome read3DOData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName);
