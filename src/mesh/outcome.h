#pragma once

#include <QString>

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

    static Outcome ok() { return {Ok, {}}; }
    static Outcome partial(const QString& why) { return {Partial, why}; }
    static Outcome failed(const QString& why) { return {Failed, why}; }

    bool isOk() const { return status == Ok; }
    bool isFailed() const { return status == Failed; }
};
