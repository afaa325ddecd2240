#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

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
        if (auto* line = input->findChild<QLineEdit*>()) {
            record->shownValue = line->text();
            record->shownSelected = line->selectedText();
        }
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
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        if (button == QDialogButtonBox::Cancel)
            dialog->reject();
        else
            dialog->accept();
        return true;
    }
    record->seen = false;
    return false;
}

} // namespace

ModalAnswer::ModalAnswer(QDialogButtonBox::StandardButton pressed, const QString& toType,
                         std::chrono::milliseconds wait)
    : button(pressed), typed(toType), deadline(wait)
{
    clock.start();
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    timer.start();
}

ModalAnswer::~ModalAnswer()
{
    if (timer.isActive() && !seen)
        QTest::qFail("the expected dialog never appeared", __FILE__, __LINE__);
}

void ModalAnswer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && answer(modal, button, typed, this)) {
        timer.stop();
    } else if (clock.elapsed() > deadline.count()) {
        timer.stop();
        QTest::qFail("the expected dialog did not appear in time", __FILE__, __LINE__);
    }
}

std::unique_ptr<ModalAnswer> answerNextModal(QDialogButtonBox::StandardButton button,
                                             const QString& typed,
                                             std::chrono::milliseconds deadline)
{
    return std::make_unique<ModalAnswer>(button, typed, deadline);
}
