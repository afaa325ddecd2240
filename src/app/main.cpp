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
        MainWindow window;
        window.show();
        result = application.exec();
    }
    return result;
}
