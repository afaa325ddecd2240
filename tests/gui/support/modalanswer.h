#pragma once

#include <QDialogButtonBox>
#include <QString>

// Answers the next modal dialog that opens (a message box, an input dialog) as soon as it is
// shown, the way a person would: `button` for message boxes; for input dialogs the text (or
// number) is typed first. Records the dialog's title and text so a test can check what was asked.
struct ModalAnswer
{
    QString title;
    QString text;
    bool seen = false;
};

// Arms a watcher for the next modal dialog; the returned record is filled when it is answered.
ModalAnswer* answerNextModal(QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok,
                             const QString& typed = QString());
