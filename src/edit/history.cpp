/*
 * Records each edit as a pair of model snapshots and undoes or redoes it by restoring one of the
 * two. begin() captures the state before the change, commit() the state after it, and commit()
 * then appends, merges or discards the step. `cursor` separates done steps from undone ones, and
 * `restoring` shuts out recording while a snapshot is put back.
 */
#include "history.h"

#include <unordered_set>

History::History(Gpu& gpu, std::function<int()> selection, QObject* parent)
    : QObject(parent), selection(std::move(selection)), snapshots(gpu)
{
    current = this;
}

void History::record(const QString& text, const std::function<void()>& command,
                     const void* mergeKey)
{
    History* history = current;
    if (!history || history->restoring) {
        command();
        return;
    }
    history->begin(text, mergeKey);
    command();
    history->commit();
}

void History::begin(const QString& text, const void* mergeKey)
{
    // The short circuit leaves `depth` alone during a restore, and commit() does the same, so the
    // two halves stay balanced. Of two nested pairs, the inner commit() takes `depth` from 2 to 1
    // and returns.
    if (restoring || depth++ > 0)
        return;
    pending = Step{text, mergeKey, {snapshots.capture(selection()), document}, {}};
    documentSet = false;
}

void History::commit()
{
    if (restoring || depth == 0 || --depth > 0)
        return;
    State after{snapshots.capture(selection()), document};
    // Captures share the state of unchanged parts, so comparing pointers is enough here. The
    // selection is not compared: selecting another part leaves no step.
    if (after.model.sameModel(pending.before.model) && after.document == pending.before.document)
        return;
    if (!documentSet)
        after.document.clean = document.clean = false;
    pending.after = std::move(after);

    // A joined step keeps its first before state: edits from 1 to 2 and from 2 to 3 with one key
    // become a single step from 1 to 3.
    const bool joins = pending.mergeKey && pending.mergeKey == openMergeKey
        && cursor == steps.size() && cursor > 0 && steps.back().mergeKey == pending.mergeKey;
    if (joins) {
        Step& last = steps.back();
        last.after = std::move(pending.after);
        // Edited back to where it started: no step at all.
        if (last.after.model.sameContent(last.before.model)
            && last.after.model.selection == last.before.model.selection) {
            document = last.before.document;
            steps.pop_back();
            --cursor;
        }
    } else {
        // A new edit discards the undone steps: with 5 steps and `cursor` at 3, steps 3 and 4 go,
        // the new one gets index 3 and `cursor` becomes 4.
        steps.erase(steps.begin() + std::ptrdiff_t(cursor), steps.end());
        steps.push_back(std::move(pending));
        ++cursor;
    }
    pending = Step();
    openMergeKey = steps.empty() ? nullptr : steps.back().mergeKey;
    dropOverLimit();
    emit changed();
}

void History::setDocument(const QString& fileName, bool saved)
{
    document = {fileName, saved};
    if (depth > 0) {
        documentSet = true;
        return;
    }
    // A save: earlier states saved under this name no longer match the file; the current
    // one does.
    for (Step& step : steps) {
        for (State* state : {&step.before, &step.after}) {
            if (state->document.fileName == fileName)
                state->document.clean = false;
        }
    }
    // The present state is held twice, as the after of the last done step and the before of the
    // first undone one, so both take the new document.
    if (cursor > 0)
        steps[cursor - 1].after.document = document;
    if (cursor < steps.size())
        steps[cursor].before.document = document;
    emit changed();
}

void History::undo()
{
    if (!canUndo() || depth > 0)
        return;
    --cursor;
    restore(steps[cursor].before);
}

void History::redo()
{
    if (!canRedo() || depth > 0)
        return;
    ++cursor;
    restore(steps[cursor - 1].after);
}

void History::restore(const State& state)
{
    openMergeKey = nullptr;
    restoring = true;
    snapshots.restore(state.model);
    document = state.document;
    restoring = false;
    // Textures deleted by the restore now hold their pictures.
    dropOverLimit();
    emit restored(state.model.selection);
    emit changed();
}

size_t History::memoryUsed() const
{
    // Steps share parts and textures, so each is counted once, by its address.
    std::unordered_set<const PartState*> parts;
    std::unordered_set<const KeptTexture*> textures;
    size_t bytes = 0;
    for (const Step& step : steps) {
        bytes += sizeof(Step);
        for (const State* state : {&step.before, &step.after}) {
            bytes += state->model.parts.size() * sizeof(ModelSnapshot::Entry);
            for (const ModelSnapshot::Entry& entry : state->model.parts) {
                if (!parts.insert(entry.state.get()).second)
                    continue;
                bytes += entry.state->bytes();
                for (const std::shared_ptr<KeptTexture>& kept : entry.state->textures) {
                    if (kept && textures.insert(kept.get()).second)
                        bytes += sizeof(KeptTexture) + size_t(kept->image.sizeInBytes());
                }
            }
        }
    }
    return bytes;
}

void History::setMemoryLimit(size_t bytes)
{
    memoryLimit = bytes;
    dropOverLimit();
    emit changed();
}

// The oldest done step goes first; with nothing done, the furthest undone one.
void History::dropOverLimit()
{
    // Measured again after each drop, since a step frees only what no other step shares.
    while (!steps.empty() && memoryUsed() > memoryLimit) {
        if (cursor > 0) {
            steps.erase(steps.begin());
            --cursor;
        } else {
            steps.pop_back();
        }
    }
}
