#include "fileproblem.h"
#include "modelfiles.h"
#include "modelformats.h"

#include "../mesh/mesh.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Opens the file for reading; the message when it cannot, else an empty text. Only regular
// files: opening a pipe would wait for a writer.
QString openModelFile(const ModelFormat& format, QFile& file)
{
    auto own = [&](const char* text, const QString& common) {
        return text ? QCoreApplication::translate("Mesh", text) : common;
    };
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile()) {
        return own(format.unopenableText,
                   Mesh::tr("\"%1\" is not a file that can be read.")
                       .arg(QDir::toNativeSeparators(file.fileName())));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return own(info.exists() ? format.unopenableText : format.missingText,
                   cannotReadMessage(file));
    }
    return {};
}

// Reads the whole file into `bytes`; false when it cannot. Read whole rather than mapped: a
// file that another program shortens while it is being read must end the reading, not the
// program.
bool readWhole(QFile& file, QByteArray& bytes)
{
    // Read into a buffer of the file's size (readAll grows one by a quarter on top); a file
    // shortened meanwhile gives what it still has.
    bytes.resize(qMax<qint64>(file.size(), 0));
    const qint64 got = file.read(bytes.data(), bytes.size());
    bytes.resize(qMax<qint64>(got, 0));
    return got >= 0 && file.error() == QFileDevice::NoError;
}

// Fills `loaded` from the open file by the format's reader, or by `read` when it is given.
Outcome readOpenFile(Mesh& loaded, QFile& file, const ModelFormat& format,
                     const ReadModelData& read)
{
    const QString& fileName = file.fileName();
    if (!read && format.readDevice)
        return format.readDevice(loaded, file, fileName);
    QByteArray bytes;
    if (!readWhole(file, bytes)) {
        const char* own = format.unopenableText;
        return Outcome::failed(own ? QCoreApplication::translate("Mesh", own)
                                   : cannotReadMessage(file));
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    return read ? read(loaded, data, size, fileName) : format.read(loaded, data, size, fileName);
}

} // namespace

Outcome loadModelFile(Mesh& model, const QString& fileName, const ModelFormat& format,
                      const ReadModelData& read)
{
    QFile file(fileName);
    if (const QString problem = openModelFile(format, file); !problem.isEmpty())
        return Outcome::failed(problem);
    const ModelFiles::Record previous = ModelFiles::record();
    ModelFiles::reset(fileName);
    Mesh loaded;
    const Outcome outcome = readOpenFile(loaded, file, format, read);
    file.close();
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
