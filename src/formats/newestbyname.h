#pragma once

#include <QHash>
#include <QString>

// The names of a growing list, looked up ignoring case with the newest entry first, in constant
// time: a file may hold many thousands of named entries and as many lookups. Only the newest
// entry can still be renamed; an empty name is never found.
class NewestByName
{
public:
    // Adds an entry with an empty name; its index is the previous size().
    void append();
    void renameNewest(const QString& name);
    // The index of the newest entry whose name equals `name` ignoring case, or -1.
    int find(const QString& name) const;
    int size() const { return count; }

private:
    QHash<QString, int> older; // folded name -> newest index among all entries but the last
    QString newest;            // folded name of the last entry
    int count = 0;
};
