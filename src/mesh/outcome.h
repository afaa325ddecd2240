#pragma once

#include <QString>
#include <QStringList>

// What a reader or writer did with a file. Readers and writers never show dialogs: the caller
// shows `message`, which is translated and names the file and the reason.
struct Outcome
{
    enum Status
    {
        Ok,      // everything was read or written
        Partial, // the model holds what was read before the data ended or went bad
        Failed   // nothing usable was read, or nothing was written
    };

    Status status = Ok;
    QString message;
    // The textures a model file names that gave no picture (no such file, or one that could
    // not be read), each once, as the file names them; their slots hold no texture (id 0).
    QStringList missingTextures;
    // What a writer wrote besides the file (pictures, say), and what it had to leave out, for
    // the user to know; translated.
    QStringList notes;
    QStringList warnings;

    static Outcome ok() { return with(Ok, {}); }
    static Outcome partial(const QString& why) { return with(Partial, why); }
    static Outcome failed(const QString& why) { return with(Failed, why); }

    static Outcome with(Status status, const QString& message)
    {
        Outcome outcome;
        outcome.status = status;
        outcome.message = message;
        return outcome;
    }

    bool isOk() const { return status == Ok; }
    bool isFailed() const { return status == Failed; }

    // The same outcome, naming `names` as the textures that did not load.
    Outcome withMissingTextures(const QStringList& names) &&
    {
        missingTextures = names;
        return std::move(*this);
    }
};
