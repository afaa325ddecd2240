#pragma once

#include "modelsnapshot.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

// The undo history of the model: every command that changes the model is one step, kept as
// the snapshots of the model before and after it (parts that did not change are shared, see
// ModelSnapshots). It also knows the model's file and whether the model is unmodified, since
// undoing an "Open" brings back the model before it, its file and its modified state. Its
// memory is bounded: the oldest steps go first.
class History : public QObject
{
    Q_OBJECT

public:
    // Made by the main window: the textures live on `gpu`, and a step keeps what
    // `selection` tells (the selected part's ID, -1 for none).
    History(Gpu& gpu, std::function<int()> selection, QObject* parent);
    // The history made last (the main window's); null before it and after it is gone.
    static History* instance() { return current; }

    // Runs `command` as one step named `text` ("split components": the menus say "Undo split
    // components"). Edits with the same `mergeKey` (the control that makes them) one after the
    // other are one step, until endMerge() (the focus moved) or another step comes between. A
    // command that changes nothing leaves no step. Without a history the command simply runs.
    static void record(const QString& text, const std::function<void()>& command,
                       const void* mergeKey = nullptr);
    // The same in two halves, for an edit that lasts several events (a drag, press to
    // release). Nested halves belong to the outer step.
    void begin(const QString& text, const void* mergeKey = nullptr);
    void commit();

    bool canUndo() const { return cursor > 0; }
    bool canRedo() const { return cursor < steps.size(); }
    QString undoText() const { return canUndo() ? steps[cursor - 1].text : QString(); }
    QString redoText() const { return canRedo() ? steps[cursor].text : QString(); }
    size_t count() const { return steps.size(); }

    // The model was read from or saved to `fileName` (empty for a new model): it is unmodified
    // now, unless `saved` is false (a model read in part belongs to no file). Inside a step (an
    // "Open") this is the step's after state.
    void setDocument(const QString& fileName, bool saved = true);
    QString fileName() const { return document.fileName; }
    bool isModified() const { return !document.clean; }

    // The bytes the steps hold; over the limit the oldest steps are dropped.
    size_t memoryUsed() const;
    void setMemoryLimit(size_t bytes);

public slots:
    void undo();
    void redo();
    // The next edit is a step of its own, whatever its merge key: the user moved on (the
    // focus went to another control).
    void endMerge() { openMergeKey = nullptr; }

signals:
    // What can be undone or redone, or the modified state, changed.
    void changed();
    // A step was undone or redone: the model is the one of `selection`'s time, the document
    // fileName(); views and docks must show it again.
    void restored(int selection);

private:
    struct Document
    {
        QString fileName;
        bool clean = true;
        bool operator==(const Document& o) const
        {
            return fileName == o.fileName && clean == o.clean;
        }
    };
    struct State
    {
        ModelSnapshot model;
        Document document;
    };
    struct Step
    {
        QString text;
        const void* mergeKey;
        State before;
        State after;
    };

    void restore(const State& state);
    void dropOverLimit();

    static inline QPointer<History> current;

    std::function<int()> selection;
    ModelSnapshots snapshots;
    std::vector<Step> steps;
    size_t cursor = 0; // steps before it are done, the others undone
    Document document;
    size_t memoryLimit = size_t(512) << 20;

    // The step being recorded.
    int depth = 0;
    Step pending;
    bool documentSet = false;
    // Edits with this key join the last step.
    const void* openMergeKey = nullptr;
    bool restoring = false;
};
