#include "fileproblem.h"
#include "modelfiles.h"
#include "modelformats.h"

#include "../mesh/mesh.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Reads the whole file into `bytes`; the message when it cannot, else an empty text. Read
// whole rather than mapped: a file that another program shortens while it is being read must
// end the reading, not the program.
QString readWhole(const QString& fileName, const ModelFormat& format, QByteArray& bytes)
{
    auto own = [&](const char* text, const QString& common) {
        return text ? QCoreApplication::translate("Mesh", text) : common;
    };
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        return own(format.unopenableText,
                   Mesh::tr("\"%1\" is not a file that can be read.")
                       .arg(QDir::toNativeSeparators(fileName)));
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return own(info.exists() ? format.unopenableText : format.missingText,
                   cannotReadMessage(file));
    }
    // Read into a buffer of the file's size (readAll grows one by a quarter on top); a file
    // shortened meanwhile gives what it still has.
    bytes.resize(qMax<qint64>(file.size(), 0));
    const qint64 got = file.read(bytes.data(), bytes.size());
    bytes.resize(qMax<qint64>(got, 0));
    if (got < 0 || file.error() != QFileDevice::NoError)
        return own(format.unopenableText, cannotReadMessage(file));
    return {};
}

} // namespace

Outcome loadModelFile(Mesh& model, const QString& fileName, const ModelFormat& format,
                      const ReadModelData& read)
{
    QByteArray bytes;
    if (const QString problem = readWhole(fileName, format, bytes); !problem.isEmpty())
        return Outcome::failed(problem);
    const ModelFiles::Record previous = ModelFiles::record();
    ModelFiles::reset(fileName);
    Mesh loaded;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    const Outcome outcome =
        read ? read(loaded, data, size, fileName) : format.read(loaded, data, size, fileName);
    bytes = QByteArray();
    if (!read && format.finish && !outcome.isFailed())
        format.finish(loaded);
    if (outcome.isFailed()) {
        ModelFiles::restore(previous);
        return outcome;
    }
    model.takeContents(loaded);
    emit model.loaded();
    return outcome;
}

Outcome Mesh::load(const QString& fileName)
{
    if (fileName.isEmpty())
        return Outcome::ok();
    const ModelFormat* format = modelFormatOf(fileName);
    if (!format) {
        return Outcome::failed(tr("\"%1\" was not opened: this program reads no model format "
                                  "with that extension.")
                                   .arg(QDir::toNativeSeparators(fileName)));
    }
    return loadModelFile(*this, fileName, *format);
}
