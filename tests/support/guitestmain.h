#pragma once

#include "driverpin.h"

#include "app/settings.h"
#include "render/glformat.h"

#include <QApplication>
#include <QTest>

// The editor's start-up for a GUI test: the GL format before the application, then the stored
// translation, as the program itself starts.
#define VELDRIMAX_GUI_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        appSettings();                                                                             \
        prepareOpenGL();                                                                           \
        QApplication application(argc, argv);                                                      \
        installTranslation();                                                                      \
        TestClass test;                                                                            \
        const int failures = QTest::qExec(&test, argc, argv);                                      \
        pinGraphicsDriver();                                                                       \
        checkForLeaksNow();                                                                        \
        return failures;                                                                           \
    }
