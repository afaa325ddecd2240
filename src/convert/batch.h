#pragma once

#include <QStringList>

#include <functional>

// Converts each of `inputs` with `convertOne` (true: converted), `jobs` files at a time on
// threads of their own, each thread with its own current model, texture store and record of
// model files. What a conversion prints on standard error is printed together, file by file in
// the order of the inputs, so the output is the same for any number of jobs. While standard
// error is a terminal one line, rewritten after each file, tells how far the batch has got
// ("37/412 objects3d/armcom.s3o"). Inputs of one `writtenName` (the name of the files their
// conversions write) go in turn, in input order, as with one job. Gives the number of files
// converted.
int convertEach(const QStringList& inputs, int jobs,
                const std::function<bool(const QString&)>& convertOne,
                const std::function<QString(const QString&)>& writtenName);
