#pragma once

#include "script/scriptmessages.h"

#include <QStringList>

class Mesh;

// Collects the engine's messages while it lives.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    QStringList messages;
    bool contains(const QString& text) const { return messages.join('\n').contains(text); }

private:
    ORVA::MessageSink previous;
};

// Replaces the model by a root named "base" whose children carry `names`, in this order, each
// a chain sibling of the one before, at the origin; returns the root.
Mesh* makeModel(const QStringList& names);

// Builds `code` (with the data folder's header) and sets `this`, as the Lua editor does.
void build(const QString& code);

// Steps of dt seconds, each the main script's run(dt, false) then the model's animation step,
// until `seconds` have passed.
void runFor(float seconds, float dt);
