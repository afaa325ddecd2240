/*
 * Holds the table of model formats and finds its rows by file name or extension. Small wrappers
 * fit some readers to the table's function types. The table is filled during static
 * initialization, so static initializers in other files must not use it.
 */
#include "modelformats.h"

#include "modelreaders.h"

#include "../mesh/mesh.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The older formats come in units ten times too small for the editor's view.
constexpr float legacyScale = 10.0f;

Outcome read3DS(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    return read3DSData(model, data, size, fileName, legacyScale);
}

// Needed because a function pointer carries no default arguments: the call here supplies the
// default window size.
Outcome readOBJFile(Mesh& model, QIODevice& device, const QString& fileName)
{
    return readOBJDevice(model, device, fileName);
}

Outcome readASC(Mesh& model, const uint8_t* data, size_t size, const QString& fileName)
{
    // Here the constant is the bounding-box diagonal the model is scaled to, not a factor as in
    // read3DS().
    return readASCData(model, data, size, fileName, legacyScale);
}

// Rows are filled by position, so they must follow the field order of ModelFormat; fields left off
// the end stay null. The OBJ row spells out three nulls for the texts only to reach its last two
// fields.
const std::vector<ModelFormat> formats = {
    {"vlx", QT_TRANSLATE_NOOP("MainWindow", "Veldrimax meshs(*.vlx)"),
     QT_TRANSLATE_NOOP("MainWindow", "Veldrimax meshs(*.vlx)"), readVLXData, &Mesh::saveVLX},
    {"asc", QT_TRANSLATE_NOOP("MainWindow", "ASCII file(*.asc)"), nullptr, readASC, nullptr},
    {"s3o", QT_TRANSLATE_NOOP("MainWindow", "Spring Model(*.s3o)"),
     QT_TRANSLATE_NOOP("MainWindow", "Spring model(*.s3o)"), readS3OData, &Mesh::saveS3O,
     QT_TRANSLATE_NOOP("MainWindow", "Spring Model Loader error"),
     QT_TRANSLATE_NOOP("Mesh", "File doesn't exist"),
     QT_TRANSLATE_NOOP("Mesh", "File could not be open for reading")},
    {"3do", QT_TRANSLATE_NOOP("MainWindow", "ORVA object(*.3do)"), nullptr, read3DOData, nullptr},
    {"3ds", QT_TRANSLATE_NOOP("MainWindow", "3D Studio model(*.3ds)"), nullptr, read3DS, nullptr},
    {"obj", QT_TRANSLATE_NOOP("MainWindow", "OBJ model(*.obj)"),
     QT_TRANSLATE_NOOP("MainWindow", "OBJ model(*.obj)"), readOBJGeometry, &Mesh::saveOBJ, nullptr,
     nullptr, nullptr, computeNormalsOfParts, readOBJFile},
};

} // namespace

QString ModelFormat::suffix() const
{
    return QLatin1Char('.') + QLatin1String(extension);
}

const std::vector<ModelFormat>& modelFormats()
{
    return formats;
}

const ModelFormat* modelFormatOf(const QString& fileName)
{
    const auto found = std::find_if(formats.begin(), formats.end(), [&](const ModelFormat& f) {
        // The suffix includes the dot, so "tank.OBJ" matches the "obj" row but "tankobj" does not.
        return fileName.endsWith(f.suffix(), Qt::CaseInsensitive);
    });
    return found == formats.end() ? nullptr : &*found;
}

const ModelFormat* modelFormatNamed(const QString& extension)
{
    // Drops a single leading dot, so ".obj" and "obj" find the same row.
    const QString wanted = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    const auto found = std::find_if(formats.begin(), formats.end(), [&](const ModelFormat& f) {
        return wanted.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0;
    });
    return found == formats.end() ? nullptr : &*found;
}
