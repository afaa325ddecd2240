#pragma once

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

// One reply to a modal dialog, as a person gives it: `typed` goes into an input dialog's field
// first (a number for a number dialog; null types nothing), then `button` is pressed. On a
// question that lacks the button, Ok stands for its Yes and Cancel for its No.
struct ModalReply
{
    QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok;
    QString typed;
};

// What one dialog asked.
struct AskedDialog
{
    QString kind; // "question" (a message box), "real", "integer", "text" or "dialog"
    QString title;
    QString text; // the message, or the input dialog's label
    // The input dialog's field when shown, the part of it selected, and its range (for a real,
    // `step` is its decimals).
    QString shownValue;
    QString shownSelected;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    int step = 0;
    bool defaultNo = false; // a question whose default button is No
};

// Answers the modal dialogs (message boxes, input dialogs) that open one after the other while
// it lives, each with the next reply, and records what each asked; once the replies are spent it
// answers no more. It watches only while it lives; with a deadline, the first dialog must appear
// before it, so that a dialog that never appears fails the test that expected it instead of
// being answered in a later one.
class ModalAnswer
{
public:
    ModalAnswer(QList<ModalReply> replies, std::optional<std::chrono::milliseconds> deadline);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    QList<AskedDialog> asked;
    // The first dialog's title and text, what its field showed, and whether it came.
    QString title;
    QString text;
    QString shownValue;
    QString shownSelected;
    bool seen = false;

private:
    void poll();
    bool answer(QWidget* modal);

    QList<ModalReply> replies;
    std::optional<std::chrono::milliseconds> deadline;
    QPointer<QWidget> last; // the dialog answered last
    QElapsedTimer clock;
    QTimer timer;
};

// Arms a watcher for the next modal dialog, which must come within the deadline; the record is
// filled when it is answered.
std::unique_ptr<ModalAnswer>
answerNextModal(QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok,
                const QString& typed = QString(),
                std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Answers the dialogs a command opens one after the other, none of them required.
std::unique_ptr<ModalAnswer> answerModals(QList<ModalReply> replies);
