/*
 * Keeps the last name outside the hash, so renaming it never disturbs the index of an older entry
 * with the same name.
 */
#include "newestbyname.h"

void NewestByName::append()
{
    // Inserting replaces an equal name's index, so the later entry wins.
    if (!newest.isEmpty())
        older.insert(newest, count - 1);
    newest.clear();
    ++count;
}

void NewestByName::renameNewest(const QString& name)
{
    if (count > 0)
        newest = name.toCaseFolded();
}

int NewestByName::find(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    const QString folded = name.toCaseFolded();
    if (folded == newest)
        return count - 1;
    return older.value(folded, -1);
}
