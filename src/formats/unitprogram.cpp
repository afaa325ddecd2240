#include "unitprogram.h"

#include "datafolder.h"

#include "../mesh/walk.h"

#include <QDebug>
#include <QFile>

void giveUnitProgram(Mesh& root)
{
    if (root.tex.size() < 2 || root.tex[0] == 0)
        return;
    QFile vertexFile(dataFile(QStringLiteral("shaders/s3ounit.vert")));
    QFile fragmentFile(dataFile(QStringLiteral("shaders/s3ounit.frag")));
    if (!vertexFile.open(QIODevice::ReadOnly) || !fragmentFile.open(QIODevice::ReadOnly)) {
        qDebug() << "no unit program in the data folder: " << vertexFile.fileName();
        return;
    }
    const QString vertex = QString::fromLatin1(vertexFile.readAll());
    const QString fragment = QString::fromLatin1(fragmentFile.readAll());
    forEachPart(&root, [&](Mesh* part) {
        part->vertexProgram = vertex;
        part->fragmentProgram = fragment;
        part->flag |= SURFACE_GLSL;
        part->shader.loadMemory(vertex, fragment);
    });
}
