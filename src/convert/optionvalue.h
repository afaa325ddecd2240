#pragma once

#include <QStringList>

// The value that follows the option at arguments[i]: moves i to it and returns true; false, with
// "OPTION needs a value" in `error`, when the option ends the command line.
bool takeOptionValue(const QStringList& arguments, int& i, QString& value, QString& error);
