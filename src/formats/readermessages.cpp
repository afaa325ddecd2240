/*
 * Builds texts in Mesh's translation context by filling numbered placeholders; namingFile()
 * instead prefixes a finished message.
 */
#include "readermessages.h"

#include <QFileInfo>

#include "../mesh/mesh.h"

namespace ReaderMessages {

QString corrupt(const QString& fileName)
{
    return Mesh::tr("%1: File is corrupt or in wrong format").arg(fileName);
}

QString noObject(const QString& fileName)
{
    return Mesh::tr("%1 holds no object.").arg(fileName);
}

QString damagedAt(const QString& fileName, size_t offset)
{
    // The cast picks one integer overload of arg() whatever type size_t is on the platform.
    return Mesh::tr("%1 is damaged at byte %2; the parts read before it are kept.")
        .arg(fileName)
        .arg(qulonglong(offset));
}

QString missingVertices(const QString& fileName)
{
    return Mesh::tr("%1 has faces that name missing vertices; they were left out.").arg(fileName);
}

QString leftOut(const QString& fileName)
{
    return Mesh::tr("%1 is damaged; the pieces and faces that could not be read were left out.")
        .arg(fileName);
}

QString texturesNotFound(const QStringList& names)
{
    return Mesh::tr("textures not found: %1").arg(names.join(QStringLiteral(", ")));
}

QString texturesTooLarge(const QString& fileName, int side)
{
    // %2 stands twice and a single arg(side) fills both: 4096 gives "4096 x 4096".
    return Mesh::tr("The textures of %1 do not fit in one texture of %2 x %2 pixels; its faces "
                    "show their palette colours.")
        .arg(fileName)
        .arg(side);
}

QString namingFile(const QString& fileName, const QString& message)
{
    // Only the bare name is looked for: with "/m/a.s3o", "a.s3o: bad" stays as it is and "bad"
    // becomes "/m/a.s3o: bad". An empty name leaves the message unchanged.
    return message.contains(QFileInfo(fileName).fileName())
        ? message
        : fileName + QStringLiteral(": ") + message;
}

} // namespace ReaderMessages
