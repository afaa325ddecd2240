/*
 * Starts the program: settings, translator and OpenGL are prepared before the QApplication exists,
 * the translation is installed after.
 */
#include "app/mainwindow.h"
#include "app/settings.h"
#include "render/glformat.h"

#include <QApplication>

int main(int argc, char** argv)
{
    appSettings();
    appTranslator();
    prepareOpenGL();
    QApplication application(argc, argv);
    installTranslation();
    int result;
    {
        // Lives in an inner block so that it is destroyed while the QApplication still exists.
        MainWindow window;
        window.show();
        // `veldrimax FILE` opens FILE, with what "Open" says about it.
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1)
            window.openFile(arguments.at(1));
        result = application.exec();
    }
    return result;
}
