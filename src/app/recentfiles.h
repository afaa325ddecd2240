#pragma once

#include <QObject>
#include <QStringList>

class QMenu;

// The "Open &recent" menu: the last models opened or saved, newest first, kept in the
// settings. Choosing one emits chosen(); "Clear list" empties it.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int kept = 10;

    RecentFiles(QMenu* menu, QObject* parent);

    QStringList files() const { return list; }
    // Puts `name` first (once).
    void add(const QString& name);
    void remove(const QString& name);
    void clear();

signals:
    void chosen(const QString& name);

private:
    void store();
    void fillMenu();

    QMenu* menu;
    QStringList list;
};
