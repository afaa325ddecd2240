/*
 * Starts the program in French and reads back a menu title, the status bar message and the about
 * text. main() writes the setting, prepares OpenGL, creates the application and installs the
 * translation before the test builds its window, because translated texts are looked up while the
 * widgets are made.
 */
#include "support/driverpin.h"

#include "app/mainwindow.h"
#include "app/settings.h"
#include "panels/aboutwindow.h"
#include "render/glformat.h"

#include <QApplication>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

// A start with "language" set to "fr": every text in French from the first frame.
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
        delete window;
    }
};

int main(int argc, char** argv)
{
    // Written before installTranslation(), so the choice is already stored when the translation is
    // picked.
    appSettings().setValue(QStringLiteral("language"), QStringLiteral("fr"));
    prepareOpenGL();
    QApplication application(argc, argv);
    installTranslation();
    TestMainWindowFrench test;
    const int failures = QTest::qExec(&test, argc, argv);
    pinGraphicsDriver();
    return failures;
}
#include "tst_mainwindowfrench.moc"
