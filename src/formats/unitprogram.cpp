/*
 * Reads both shader texts before touching the model, then walks the tree from the root and hands
 * each part the same pair, so a failed read leaves every part as it was.
 */
#include "unitprogram.h"

#include "datafolder.h"

#include "../mesh/programfile.h"
#include "../mesh/walk.h"

#include <QDebug>

void giveUnitProgram(Mesh& root)
{
    if (root.tex.size() < 2 || root.tex[0] == 0 || root.tex[1] == 0)
        return;
    const QString vertexFile = dataFile(QStringLiteral("shaders/s3ounit.vert"));
    QString vertex, fragment;
    if (!readProgramFile(vertexFile, vertex)
        || !readProgramFile(dataFile(QStringLiteral("shaders/s3ounit.frag")), fragment)) {
        qDebug() << "no unit program in the data folder: " << vertexFile;
        return;
    }
    forEachPart(&root, [&](Mesh* part) {
        part->vertexProgram = vertex;
        part->fragmentProgram = fragment;
        // readPrograms in the VLX reader expects program texts only in parts with this flag.
        part->flag |= SURFACE_GLSL;
        part->shader.loadMemory(vertex, fragment);
    });
}
