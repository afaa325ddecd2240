/*
 * Answers the two information options, or else prepares memory, settings, translation and OpenGL
 * and runs the main window until it ends.
 */
#include "app/mainwindow.h"
#include "app/settings.h"
#include "mesh/memoryreuse.h"
#include "panels/programicon.h"
#include "render/glformat.h"
#include "script/programversion.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

const char* const helpText = R"(Usage: veldrimax [FILE]

Starts the editor of unit models, opening the model FILE (VLX, S3O, OBJ, 3DS, ASC or 3DO) when
one is named.

  --help      show this text
  --version   show the program's version and those of Qt and Lua
)";

} // namespace

int main(int argc, char** argv)
{
    // Answered without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", qUtf8Printable(versionLines(QStringLiteral("veldrimax"))));
        return 0;
    }
    reuseFreedMemory();
    appSettings();
    appTranslator();
    // Must precede the application object: OpenGL settings such as context sharing take effect
    // only then.
    prepareOpenGL();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(programIcon("veldrimax"));
    installTranslation();
    int result;
    {
        // The block destroys the window while the application still exists, as widgets need.
        MainWindow window;
        window.show();
        // `veldrimax FILE` opens FILE, with what "Open" says about it.
        const QStringList arguments = QCoreApplication::arguments();
        // Qt has already taken its own options out of this list, so entry 1 is FILE.
        if (arguments.size() > 1)
            window.openFile(arguments.at(1));
        result = application.exec();
    }
    return result;
}
