/*
 * Answers modal dialogs from a timer, which keeps firing in the event loop a dialog runs while its
 * caller is blocked. Each tick, poll() looks for a visible modal widget it has not just answered
 * and hands it to answer(), which records what it shows, presses the button and uses up one reply.
 * The timer stops when the replies are spent or the deadline passes with no dialog answered.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

void press(QMessageBox* box, QDialogButtonBox::StandardButton button)
{
    QAbstractButton* b = box->button(QMessageBox::StandardButton(int(button)));
    if (!b && button == QDialogButtonBox::Ok)
        b = box->button(QMessageBox::Yes);
    if (!b && button == QDialogButtonBox::Cancel)
        b = box->button(QMessageBox::No);
    if (b)
        b->click();
    else
        box->close();
}

// Everything is recorded before the reply is typed, so the record holds what the dialog offered.
void fill(QInputDialog* input, const ModalReply& reply, AskedDialog& asked)
{
    asked.text = input->labelText();
    // The search goes through all descendants, so it also finds the field inside a number dialog's
    // spin box.
    if (auto* line = input->findChild<QLineEdit*>()) {
        asked.shownValue = line->text();
        asked.shownSelected = line->selectedText();
    }
    switch (input->inputMode()) {
    case QInputDialog::IntInput:
        asked.kind = QStringLiteral("integer");
        asked.value = input->intValue();
        asked.minimum = input->intMinimum();
        asked.maximum = input->intMaximum();
        asked.step = input->intStep();
        // Only a null string leaves the value alone; an empty one is converted and sets 0.
        if (!reply.typed.isNull())
            input->setIntValue(reply.typed.toInt());
        break;
    case QInputDialog::DoubleInput:
        asked.kind = QStringLiteral("real");
        asked.value = input->doubleValue();
        asked.minimum = input->doubleMinimum();
        asked.maximum = input->doubleMaximum();
        asked.step = input->doubleDecimals();
        if (!reply.typed.isNull())
            input->setDoubleValue(reply.typed.toDouble());
        break;
    case QInputDialog::TextInput:
        asked.kind = QStringLiteral("text");
        if (!reply.typed.isNull())
            input->setTextValue(reply.typed);
        break;
    }
}

} // namespace

ModalAnswer::ModalAnswer(QList<ModalReply> toGive, std::optional<std::chrono::milliseconds> wait)
    : replies(std::move(toGive)), deadline(wait)
{
    clock.start();
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
    if (!replies.isEmpty())
        timer.start();
}

ModalAnswer::~ModalAnswer()
{
    // poll() stops the timer before it reports a missed deadline, so the same failure is not
    // reported twice.
    if (deadline && timer.isActive() && !seen)
        QTest::qFail("the expected dialog never appeared", __FILE__, __LINE__);
}

void ModalAnswer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The dialog answered last may still be visible at the next tick and must not take a second
    // reply. The guarded pointer clears itself when that dialog is destroyed, so a new one at the
    // same address is still answered.
    if (modal && modal->isVisible() && modal != last && answer(modal)) {
        last = modal;
        if (replies.isEmpty())
            timer.stop();
    } else if (deadline && !seen && clock.elapsed() > deadline->count()) {
        timer.stop();
        QTest::qFail("the expected dialog did not appear in time", __FILE__, __LINE__);
    }
}

bool ModalAnswer::answer(QWidget* modal)
{
    // There is a reply here, because the timer runs only while some remain.
    const ModalReply reply = replies.first();
    AskedDialog record;
    record.title = modal->windowTitle();
    const bool refused = reply.button == QDialogButtonBox::Cancel;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        record.kind = QStringLiteral("question");
        record.text = box->text();
        // Without the first test, a box with no default button and no No button would compare null
        // with null and count as true.
        record.defaultNo =
            box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
        press(box, reply.button);
    } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        fill(input, reply, record);
        if (refused)
            input->reject();
        else
            input->accept();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        record.kind = QStringLiteral("dialog");
        if (refused)
            dialog->reject();
        else
            dialog->accept();
    } else {
        // The reply is kept, and poll() tries again at the next tick.
        return false;
    }
    replies.removeFirst();
    if (!seen) {
        title = record.title;
        text = record.text;
        shownValue = record.shownValue;
        shownSelected = record.shownSelected;
        seen = true;
    }
    asked.append(record);
    return true;
}

std::unique_ptr<ModalAnswer> answerNextModal(QDialogButtonBox::StandardButton button,
                                             const QString& typed,
                                             std::chrono::milliseconds deadline)
{
    return std::make_unique<ModalAnswer>(QList<ModalReply>{{button, typed}}, deadline);
}

std::unique_ptr<ModalAnswer> answerModals(QList<ModalReply> replies)
{
    return std::make_unique<ModalAnswer>(std::move(replies), std::nullopt);
}
