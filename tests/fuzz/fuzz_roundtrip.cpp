#include "fuzzharness.h"

#include "formats/modelfiles.h"
#include "formats/modelformats.h"
#include "mesh/mesh.h"

#include <QDir>
#include <QFileInfo>

// The first byte picks the reader, the rest is its file. Whatever it reads is written by each
// writer and read back: a file that a writer says it wrote must read back whole and sound.
void fuzzOne(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const std::vector<ModelFormat>& formats = modelFormats();
    const ModelFormat& format = formats[data[0] % formats.size()];
    const QString path =
        writeInput(QStringLiteral("objects3d/model") + format.suffix(), data + 1, size - 1);
    Mesh* root = Mesh::instance();
    const Outcome read = loadModelFile(*root, path, format);
    checkModel(read);
    if (read.isFailed())
        return;
    const ModelFiles::Record files = ModelFiles::record();
    for (const ModelFormat& writer : formats) {
        if (writer.readOnly())
            continue;
        const QString copy =
            QFileInfo(path).dir().filePath(QStringLiteral("copy") + writer.suffix());
        if (!(root->*writer.write)(copy).isOk())
            continue;
        Mesh reread;
        const Outcome again = loadModelFile(reread, copy, writer);
        ModelFiles::restore(files);
        require(again.isOk());
        checkModel(again, &reread);
    }
}
