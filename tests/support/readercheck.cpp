/*
 * Helpers that write input files for readers, check the model a reader made and list the real
 * files to read. modelProblem() and countParts() both visit the parts through forEachPart().
 */
#include "readercheck.h"

#include "mesh/mesh.h"
#include "mesh/walk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // A failed open or a short write gives a null path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray tgaFile(const QImage& picture)
{
    // An 18-byte header for an uncompressed true-colour picture. Only the low bytes of the width
    // and height are set, so each must stay below 256.
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(picture.width());
    bytes[14] = char(picture.height());
    bytes[16] = 24;
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // Pixels are stored as blue, green, red.
            bytes.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        }
    }
    return bytes;
}

QString modelProblem(Mesh* root)
{
    QString problem;
    forEachPart(root, [&](Mesh* part) {
        // The walk goes on after a problem is found, so later parts are skipped to keep the first
        // message.
        if (!problem.isEmpty())
            return;
        const size_t count = part->vertex.size();
        for (uint32_t i : part->index) {
            // The restart value names no vertex; it separates strips and is allowed only in a part
            // of that type.
            if (i >= count && !(part->type == MESH_TRIANGLE_STRIP && i == MESH_RESTART)) {
                problem = QStringLiteral("part %1: index %2 of %3 vertices")
                              .arg(part->name)
                              .arg(i)
                              .arg(count);
                return;
            }
        }
        if (part->normal.size() != count)
            problem = QStringLiteral("part %1: %2 normals for %3 vertices")
                          .arg(part->name)
                          .arg(part->normal.size())
                          .arg(count);
        else if (!part->tcoord.empty() && part->tcoord.size() != 2 * count)
            problem = QStringLiteral("part %1: %2 texture coordinates for %3 vertices")
                          .arg(part->name)
                          .arg(part->tcoord.size())
                          .arg(count);
    });
    return problem;
}

int countParts(Mesh* root)
{
    int count = 0;
    forEachPart(root, [&](Mesh*) { ++count; });
    return count;
}

QStringList corpusFiles(const QStringList& patterns)
{
    QStringList files;
    QDirIterator it(QStringLiteral(VELDRIMAX_CORPUS_DIR), patterns, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, so sorting keeps the list the same from run to run.
    files.sort();
    return files;
}
