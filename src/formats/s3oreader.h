#pragma once

#include "bytereader.h"

#include "../mesh/outcome.h"

#include <QString>

class Mesh;

// Fills `root`, which must be empty (Mesh::clearModel()), with the S3O model held in `file`;
// its textures are looked up from `modelFolder`. Every offset, count and index is checked
// against the file, every piece record is read at most once and the tree is at most 1000
// levels deep: a file that breaks any of this is refused with "File is corrupt or in wrong
// format", `root` staying empty and no texture loaded. On success the parts are renumbered and
// `root` emits loaded().
Outcome readS3O(Mesh& root, ByteReader file, const QString& modelFolder);
