/*
 * Answers a modal dialog from a timer, which still fires while the dialog's own event loop blocks
 * the test. Call answerNextModal() before the code that opens the dialog; the record it returns is
 * filled in just before the dialog is answered. One call answers one dialog.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <list>

namespace {

bool answer(QWidget* modal, QDialogButtonBox::StandardButton button, const QString& typed,
            ModalAnswer* record)
{
    record->title = modal->windowTitle();
    record->seen = true;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        record->text = box->text();
        QAbstractButton* b = box->button(QMessageBox::StandardButton(int(button)));
        if (b)
            b->click();
        else
            box->close();
        return true;
    }
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        record->text = input->labelText();
        // A null string keeps the dialog's preset value; an empty but non-null one clears the
        // text, or gives 0 in integer mode.
        if (!typed.isNull() && input->inputMode() == QInputDialog::IntInput)
            input->setIntValue(typed.toInt());
        else if (!typed.isNull())
            input->setTextValue(typed);
        if (button == QDialogButtonBox::Cancel)
            input->reject();
        else
            input->accept();
        return true;
    }
    // Message boxes and input dialogs are QDialogs too, so this general case must come last.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        if (button == QDialogButtonBox::Cancel)
            dialog->reject();
        else
            dialog->accept();
        return true;
    }
    return false;
}

} // namespace

ModalAnswer* answerNextModal(QDialogButtonBox::StandardButton button, const QString& typed)
{
    static std::list<ModalAnswer> records; // stable addresses for the life of the test
    ModalAnswer* record = &records.emplace_back();
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Captured by value, because the locals are gone when the timer fires.
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && answer(modal, button, typed, record)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return record;
}
