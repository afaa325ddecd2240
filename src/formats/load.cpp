#include "fileproblem.h"
#include "modelfiles.h"

#include "../mesh/mesh.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // it came from, as they are. Only regular files: opening a pipe would wait for a writer.
    // S3O files keep the messages of their own reader.
    const bool s3o = qstrcmp(reader->extension, ".s3o") == 0;
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        return Outcome::failed(s3o ? tr("File could not be open for reading")
                                   : tr("\"%1\" is not a file that can be read.")
                                         .arg(QDir::toNativeSeparators(fileName)));
    }
    QFile probe(fileName);
    if (!probe.open(QIODevice::ReadOnly)) {
        if (!s3o)
            return Outcome::failed(cannotReadMessage(probe));
        return Outcome::failed(info.exists() ? tr("File could not be open for reading")
                                             : tr("File doesn't exist"));
    }
    probe.close();

    ModelFiles::reset(fileName);
    return reader->read(*this, fileName);
}
