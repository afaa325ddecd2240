/*
 * Checks that a program's text fits Latin-1, then writes it, and reports either failure in a
 * message box. The check comes first, so a refused text leaves the file as it was.
 */
#include "programsave.h"

#include "mesh/programfile.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// A free function has no class to give tr() its context, so the strings are looked up under
// `ProgramSave`.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProgramSave", text);
}

} // namespace

bool saveProgramText(QWidget* parent, const QString& fileName, const QString& text)
{
    if (const QString trouble = latin1Trouble(text); !trouble.isEmpty()) {
        QMessageBox::critical(parent, tr("Program not saved"),
                              tr("Nothing was saved: a program file holds Latin-1 text only, "
                                 "and %1 is not Latin-1.")
                                  .arg(trouble),
                              QMessageBox::Ok);
        return false;
    }
    if (!writeProgramFile(fileName, text)) {
        QMessageBox::critical(parent, tr("Error opening file"),
                              tr("Error: could not open file %1 for writing").arg(fileName),
                              QMessageBox::Ok);
        return false;
    }
    return true;
}
