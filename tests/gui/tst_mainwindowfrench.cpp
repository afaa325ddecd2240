/*
 * Builds the main window with French selected and compares its menu, status bar and about text
 * with fixed strings, then runs the built editor as a child process to check its version output.
 * main() has to finish the language setup before QTest::qExec() runs the slot, which reads the
 * texts right after constructing the window.
 */
#include "support/driverpin.h"

#include "app/mainwindow.h"
#include "app/settings.h"
#include "panels/aboutwindow.h"
#include "render/glformat.h"
#include "script/programversion.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

// A start with "language" set to "fr", from the root folder: every text in French from the first
// frame, and the icons there, wherever the editor is started.
class TestMainWindowFrench : public QObject
{
    Q_OBJECT

private slots:
    void textsAreFrench()
    {
        auto* window = new MainWindow;
        QCOMPARE(window->menuBar()->actions().first()->text(), QStringLiteral("&Fichier"));
        QCOMPARE(window->statusBarWidget->currentMessage(), QStringLiteral("Veldrimax démarré"));
        const QString about = AboutWindow::instance()
                                  ->findChild<QTextEdit*>(QStringLiteral("aboutText"))
                                  ->toPlainText();
        QVERIFY(about.contains(QStringLiteral("modèles")));
        // The version that --version prints.
        QVERIFY(about.contains(versionLines(QStringLiteral("Veldrimax")).section('\n', 0, 0)));
        QProcess editor;
        editor.start(QStringLiteral(VELDRIMAX_BINARY_DIR "/veldrimax"),
                     {QStringLiteral("--version")});
        QVERIFY(editor.waitForFinished(60000));
        // The match is byte for byte, including the one newline added after the version lines.
        QCOMPARE(editor.readAllStandardOutput(),
                 (versionLines(QStringLiteral("veldrimax")) + QLatin1Char('\n')).toUtf8());
        // The emptiness check comes before first(), which must not be called on an empty list.
        const QList<QAction*> fileActions = window->menuBar()->actions().first()->menu()->actions();
        QVERIFY(!fileActions.isEmpty());
        QVERIFY(!fileActions.first()->icon().isNull());
        delete window;
    }
};

int main(int argc, char** argv)
{
    appSettings().setValue(QStringLiteral("language"), QStringLiteral("fr"));
    prepareOpenGL();
    QApplication application(argc, argv);
    // From the root folder, a path relative to the build or source folder no longer resolves, so
    // the icon check cannot pass by way of one.
    QDir::setCurrent(QStringLiteral("/"));
    installTranslation();
    TestMainWindowFrench test;
    // The failure count is kept so the closing calls still run; zero means success as the exit
    // code.
    const int failures = QTest::qExec(&test, argc, argv);
    pinGraphicsDriver();
    checkForLeaksNow();
    return failures;
}
#include "tst_mainwindowfrench.moc"
