#pragma once

#include "../mesh/outcome.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Mesh;
class QIODevice;

// One model file format: how its files are named, offered in the file dialogs, read and
// written. Adding a format is one row of the table in modelformats.cpp and its reader.
struct ModelFormat
{
    using Read = Outcome (*)(Mesh& model, const uint8_t* data, size_t size,
                             const QString& fileName);
    using Write = Outcome (Mesh::*)(const QString& fileName);
    using Finish = void (*)(Mesh& model);
    using ReadDevice = Outcome (*)(Mesh& model, QIODevice& device, const QString& fileName);

    const char* extension; // lower case, without the dot
    // The entries of the Open and of the Save/Export file dialogs, to be translated in the
    // MainWindow context; a read-only format has no save entry.
    const char* openFilter;
    const char* saveFilter;
    Read read;   // one of the byte-level readers (modelreaders.h)
    Write write; // null for a read-only format
    // The title of the box reporting a failed open, in the MainWindow context; null: "open".
    const char* openErrorTitle = nullptr;
    // The reader's own texts, in the Mesh context, for a file that does not exist and for one
    // that cannot be opened; null: the common messages, which name the file and the reason.
    const char* missingText = nullptr;
    const char* unopenableText = nullptr;
    // What `read` leaves for after the file's bytes are released, so that the two never take
    // memory at once; null: nothing.
    Finish finish = nullptr;
    // Reads the open file through a window of its own instead of taking its bytes whole (the
    // same model as `read` gives); null: the bytes are read whole and given to `read`.
    ReadDevice readDevice = nullptr;

    bool readOnly() const { return write == nullptr; }
    // ".vlx"
    QString suffix() const;
};

// Every format, in the order the Open dialog lists them.
const std::vector<ModelFormat>& modelFormats();
// The format whose extension ends `fileName`, in any case; null when there is none.
const ModelFormat* modelFormatOf(const QString& fileName);
// The format with the extension `extension` ("obj" or ".obj", any case); null when none.
const ModelFormat* modelFormatNamed(const QString& extension);

// Reads `fileName` (regular files only: opening a pipe would wait for a writer) and fills a new
// model from it with `read` given its bytes whole, else with the format's readDevice or its
// reader given the bytes whole. Only when that is
// ok or partial does `model` take the new contents (the object itself stays the same, so
// whoever holds it keeps it), the record of the model's files is the new one and `model`
// emits loaded(); a failed read leaves the model and the record as they were.
using ReadModelData =
    std::function<Outcome(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)>;
Outcome loadModelFile(Mesh& model, const QString& fileName, const ModelFormat& format,
                      const ReadModelData& read = {});
