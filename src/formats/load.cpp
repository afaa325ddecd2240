#include "fileproblem.h"
#include "modelfiles.h"

#include "../mesh/mesh.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace {

struct Reader
{
    const char* extension;
    Outcome (*read)(Mesh& root, const QString& fileName);
};

// Tried in this order; the end of the name decides, in any case.
const Reader readers[] = {
    {".vlx", [](Mesh& root, const QString& name) { return root.loadVLX(name); }},
    {".3do", [](Mesh& root, const QString& name) { return root.load3DO(name); }},
    {".3ds", [](Mesh& root, const QString& name) { return root.load3DS(name, 10.0f); }},
    {".asc", [](Mesh& root, const QString& name) { return root.loadASC(name, 10.0f); }},
    {".obj", [](Mesh& root, const QString& name) { return root.loadOBJ(name); }},
    {".s3o", [](Mesh& root, const QString& name) { return root.loadS3O(name); }},
};

} // namespace

Outcome Mesh::load(const QString& fileName)
{
    if (fileName.isEmpty())
        return Outcome::ok();
    const auto reader = std::find_if(std::begin(readers), std::end(readers), [&](const Reader& r) {
        return fileName.endsWith(QLatin1String(r.extension), Qt::CaseInsensitive);
    });
    if (reader == std::end(readers)) {
        return Outcome::failed(tr("\"%1\" was not opened: this program reads no model format "
                                  "with that extension.")
                                   .arg(QDir::toNativeSeparators(fileName)));
    }
    // A file that cannot even be opened leaves the current model, and the record of the files
    // it came from, as they are.
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly))
        return Outcome::failed(cannotReadMessage(probe));
    probe.close();

    ModelFiles::reset(fileName);
    return reader->read(*this, fileName);
}
