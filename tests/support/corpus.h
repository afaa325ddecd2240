#pragma once

#include <QTest>

// The real-file corpus stands beside the checkout (../shared/corpus). Without it a corpus test
// skips, unless VELDRIMAX_REQUIRE_CORPUS is set (the CI run sets it): then a missing file fails
// the test, so the suite can never pass there without the real files.
#define VELDRIMAX_REQUIRE_CORPUS_FILE(path)                                                        \
    do {                                                                                           \
        if (!QFileInfo::exists(path)) {                                                            \
            if (qEnvironmentVariableIsSet("VELDRIMAX_REQUIRE_CORPUS"))                             \
                QFAIL(qPrintable(QStringLiteral("the corpus file %1 is missing").arg(path)));      \
            QSKIP("the corpus of real files is not beside the checkout");                          \
        }                                                                                          \
    } while (false)
