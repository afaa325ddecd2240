/*
 * Keeps the list of recent models, the stored setting and the menu in step. After construction
 * every change to the list ends in store(), which writes the setting and has fillMenu() rebuild
 * the menu from the list.
 */
#include "recentfiles.h"

#include "settings.h"

#include <QDir>
#include <QMenu>
#include <QSettings>

namespace {

const QString key = QStringLiteral("recentFiles");

} // namespace

RecentFiles::RecentFiles(QMenu* menu_, QObject* parent)
    : QObject(parent), menu(menu_), list(appSettings().value(key).toStringList().mid(0, kept))
{
    fillMenu();
}

void RecentFiles::add(const QString& name)
{
    // An absolute, cleaned path makes one entry of a file named in two ways, such as "a/../b.s3o"
    // and "b.s3o".
    const QString path = QDir::cleanPath(QDir().absoluteFilePath(name));
    list.removeAll(path);
    list.prepend(path);
    list = list.mid(0, kept);
    store();
}

void RecentFiles::remove(const QString& name)
{
    list.removeAll(name);
    store();
}

void RecentFiles::clear()
{
    list.clear();
    store();
}

void RecentFiles::store()
{
    appSettings().setValue(key, list);
    fillMenu();
}

void RecentFiles::fillMenu()
{
    // The entries go later: this may run from one of them being triggered.
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        action->deleteLater();
    }
    for (int i = 0; i < list.size(); ++i) {
        const QString name = list[i];
        // Numbered 1 to 9, then 0, for the keyboard; an "&" in a name is no mnemonic.
        QString shown = QDir::toNativeSeparators(name);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The name is put in last, so a "%1" within it is not taken for a place marker.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(shown));
        connect(action, &QAction::triggered, this, [this, name] { emit chosen(name); });
    }
    menu->addSeparator();
    QAction* clearList = menu->addAction(tr("Clear list"));
    clearList->setEnabled(!list.isEmpty());
    connect(clearList, &QAction::triggered, this, &RecentFiles::clear);
}
