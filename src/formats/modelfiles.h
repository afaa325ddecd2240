#pragma once

#include <QSet>
#include <QString>

// The files the current model was read from: its model file and every texture file loaded for
// it. Exports refuse to write over any of them, so an export can never destroy its own source.
namespace ModelFiles {

// The files recorded at one time, to be put back when a model that was to replace the current
// one could not be read.
using Record = QSet<QString>;
Record record();
void restore(const Record& previous);

// Forgets every file; the model about to be read (if any) comes from `modelFile`.
void reset(const QString& modelFile = QString());
// Records a file that was read for the current model.
void add(const QString& file);
// Whether writing `file` would overwrite one of the recorded files (compared as absolute,
// clean paths, links resolved where the file exists).
bool contains(const QString& file);
// What an export says when it refuses to write over `file`, one of the recorded files.
QString overwriteRefusal(const QString& file);

} // namespace ModelFiles
