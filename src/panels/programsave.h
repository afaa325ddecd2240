#pragma once

#include <QString>

class QWidget;

// The save of an editor's program text to `fileName` (see writeProgramFile): a text Latin-1
// cannot hold is refused, saying which character, and a failed write is said too, each in a
// message box over `parent`. True when the file was written.
bool saveProgramText(QWidget* parent, const QString& fileName, const QString& text);
