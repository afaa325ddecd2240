#pragma once

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

// Answers the next modal dialog that opens (a message box, an input dialog) as soon as it is
// shown, the way a person would: `button` for message boxes; for input dialogs the text is typed
// first. Records the dialog's title and text so a test can check what was asked. It watches only
// while it lives and until its deadline, so a dialog that never appears cannot be answered in a
// later test: it fails the test that expected it instead.
class ModalAnswer
{
public:
    ModalAnswer(QDialogButtonBox::StandardButton button, const QString& typed,
                std::chrono::milliseconds deadline);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    QString title;
    QString text;
    // What an input dialog's field held when it was shown, and the part of it selected.
    QString shownValue;
    QString shownSelected;
    bool seen = false;

private:
    void poll();

    QDialogButtonBox::StandardButton button;
    QString typed;
    std::chrono::milliseconds deadline;
    QElapsedTimer clock;
    QTimer timer;
};

// Arms a watcher for the next modal dialog; the record is filled when it is answered.
std::unique_ptr<ModalAnswer>
answerNextModal(QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok,
                const QString& typed = QString(),
                std::chrono::milliseconds deadline = std::chrono::seconds(10));
