#pragma once

#include <QString>
#include <QStringList>

class Mesh;

// One model operation of the command line, applied exactly as the editor's command applies it.
struct Operation
{
    QString name;
    float value = 0.0f;
    void (*apply)(Mesh* root, float value) = nullptr;
};

// Parses "NAME" or "NAME=VALUE"; false with `error` set when the name or its value is unknown.
bool parseOperation(const QString& text, Operation& operation, QString& error);
// The names the command line accepts, for its help.
QStringList operationNames();
