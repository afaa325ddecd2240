#include "support/guitestmain.h"

#include "app/mainwindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QTranslator>

#include <memory>

namespace {

// "menu: 'first' and 'second' share Alt+X" for every two entries of `actions` with one key.
QStringList sharedKeys(const QString& where, const QList<QAction*>& actions)
{
    QStringList shared;
    QHash<QKeySequence, QString> taken;
    for (const QAction* action : actions) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (action->isSeparator() || key.isEmpty())
            continue;
        if (taken.contains(key))
            shared << QStringLiteral("%1: '%2' and '%3' share %4")
                          .arg(where, taken.value(key), action->text(), key.toString());
        else
            taken.insert(key, action->text());
    }
    return shared;
}

// The same for every menu below `menu`, itself included.
QStringList sharedKeysInMenus(QMenu* menu)
{
    QStringList shared = sharedKeys(menu->title(), menu->actions());
    for (const QAction* action : menu->actions())
        if (action->menu())
            shared << sharedKeysInMenus(action->menu());
    return shared;
}

} // namespace

// The main window's menus and mode buttons in each catalogue of the program.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void keysOfTheMenus_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }

    // Within one menu, and along the menu bar, every entry has a letter of its own; the mode
    // buttons take letters that no title of the menu bar uses (Alt would reach that first), and
    // their tooltips show no "&".
    void keysOfTheMenus()
    {
        QFETCH(QString, language);
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral("i18n/veldrimax_") + language));
        QCoreApplication::installTranslator(&catalogue);
        auto window = std::make_unique<MainWindow>();
        QCoreApplication::removeTranslator(&catalogue);

        const QList<QAction*> titles = window->menuBar()->actions();
        QStringList shared = sharedKeys(QStringLiteral("menu bar"), titles);
        for (const QAction* title : titles)
            shared << sharedKeysInMenus(title->menu());
        QList<QAction*> buttons;
        for (const char* name : {"editModeButton", "viewModeButton", "animateModeButton"}) {
            auto* button = window->findChild<QToolButton*>(QLatin1String(name));
            QVERIFY(button);
            if (QKeySequence::mnemonic(button->text()).isEmpty())
                shared << QStringLiteral("'%1' has no key").arg(button->text());
            if (button->toolTip().contains(QLatin1Char('&')))
                shared << QStringLiteral("tooltip '%1' shows the mark").arg(button->toolTip());
            buttons << new QAction(button->text(), window.get());
        }
        shared << sharedKeys(QStringLiteral("menu bar and mode buttons"), titles + buttons);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1Char('\n'))));
        // The catalogue was in force.
        QCOMPARE(titles.first()->text(),
                 language == QLatin1String("fr") ? QStringLiteral("&Fichier")
                                                 : QStringLiteral("&File"));
    }
};

VELDRIMAX_GUI_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
