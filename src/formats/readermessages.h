#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// The translated messages that the readers of older formats (3DS, ASC, 3DO) give with their
// outcomes. Each names the file and the reason. (A file that cannot be read at all gets the
// load's common message.)
namespace ReaderMessages {

QString corrupt(const QString& fileName);
QString noObject(const QString& fileName);
// The data went bad at `offset`; the parts read before it are kept.
QString damagedAt(const QString& fileName, size_t offset);
QString missingVertices(const QString& fileName);
// Some pieces or faces could not be read (data outside the file, links that loop); the rest
// is kept.
QString leftOut(const QString& fileName);
// Names each texture a model file named that gave no picture (Outcome::missingTextures).
QString texturesNotFound(const QStringList& names);
// The pictures of a model's textures do not fit in one texture of `side` x `side` pixels.
QString texturesTooLarge(const QString& fileName, int side);
// A reader's `message` about `fileName`, naming the file ("FILE: message") when it does not
// already (the S3O reader's own messages do not).
QString namingFile(const QString& fileName, const QString& message);

} // namespace ReaderMessages
