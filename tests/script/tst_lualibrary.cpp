/*
 * Checks what the engine answers to scripts: ORVA::queryValue() with two arguments,
 * ORVA::portValue() with the kind alone, and the vectors that Lua code works with. The first two
 * are called straight from C++; the vector tests run Lua commands and read the result from what
 * logmsg writes. A MessageLog collects the messages, and comparing its full list also proves that
 * nothing else was reported.
 */
#include "support/scripttest.h"

#include "script/lualibrary.h"
#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QTest>

class TestLuaLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Angles count 65536 to a full turn. A packed pair holds x in the upper 16 bits and z in the
    // lower 16, each signed.
    void queries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expected");
        // 65536 is 0x00010000, so x is 1 and z is 0. That is a quarter turn, 16384, and the packed
        // form adds half a turn, 32768.
        QTest::newRow("XZ_ATAN of (1, 0)") << 12 << 65536 << 0 << 16384 + 32768;
        // 0xFFFF is x = 0 and z = -1, half a turn. With the added half the answer is 65536, a full
        // turn that is not wrapped to 0.
        QTest::newRow("XZ_ATAN of (0, -1)") << 12 << 0xFFFF << 0 << 32768 + 32768;
        QTest::newRow("XZ_HYPOT of (3, 4)") << 13 << 3 * 65536 + 4 << 0 << 5 * 65536;
        // 0xFFFD is -3 and 0xFFFC is -4 as signed 16-bit numbers, so the signs have to survive
        // unpacking.
        QTest::newRow("XZ_HYPOT of (-3, -4)") << 13 << int(0xFFFDFFFC) << 0 << 5 * 65536;
        QTest::newRow("ATAN quarter turn") << 14 << 1 << 0 << 16384;
        QTest::newRow("ATAN half turn") << 14 << 0 << -1 << 32768;
        QTest::newRow("HYPOT") << 15 << 3 << 4 << 5;
        // The true length is 2^31 times the square root of 2, about 3.04e9, which does not fit an
        // int and is clamped.
        QTest::newRow("HYPOT beyond int") << 15 << INT_MIN << INT_MIN << INT_MAX;
        // Coordinates come out doubled: x = 1.25 gives 2.5, kept as 2, and z = -3 gives -6, which
        // is 0xFFFA.
        QTest::newRow("PIECE_XZ") << 7 << 1 << 0 << int(0x0002FFFA);
        // 1.5 doubled is 3, this time held in the upper 16 bits.
        QTest::newRow("PIECE_Y") << 8 << 1 << 0 << 3 * 65536;
        QTest::newRow("PIECE_XZ of no part") << 7 << 99 << 0 << 0;
        QTest::newRow("port value") << 70 << 0 << 0 << 254;
        QTest::newRow("74") << 74 << 0 << 0 << 1;
        QTest::newRow("75") << 75 << 0 << 0 << 1;
        QTest::newRow("HEALTH") << 4 << 0 << 0 << 0;
    }

    // The root at (1, 0, 0) and its child (ID 1) at (0.25, 1.5, -3): the child rests at
    // (1.25, 1.5, -3).
    void queries()
    {
        QFETCH(int, kind);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expected);
        Mesh* root = makeModel({QStringLiteral("child")});
        root->pos = Vec3(1, 0, 0);
        root->child->pos = Vec3(0.25f, 1.5f, -3);
        MessageLog log;
        QCOMPARE(ORVA::queryValue(kind, x, y), expected);
        QCOMPARE(log.messages, QStringList());
    }

    void farPartsSaturate()
    {
        Mesh* root = makeModel({QStringLiteral("child")});
        root->child->pos = Vec3(1e20f, NAN, -1e20f);
        // x clamps to INT_MAX, whose lower 16 bits are 0xFFFF, and z to INT_MIN, whose lower 16
        // bits are 0. Packed together they give 0xFFFF0000.
        QCOMPARE(ORVA::queryValue(7, 1, 0), int(0xFFFF0000u));
        // The NaN height has to read as 0.
        QCOMPARE(ORVA::queryValue(8, 1, 0), 0);
    }

    void unknownQueriesAreReported()
    {
        MessageLog log;
        QCOMPARE(ORVA::queryValue(99, 1, 2), 0);
        QCOMPARE(ORVA::queryValue(-5, 1, 2), 0);
        // These kinds also answer 0 but must not log, which the exact list below confirms.
        for (int silent : {1, 6, 9, 11, 16, 20, 32, 69, 71, 73})
            QCOMPARE(ORVA::queryValue(silent, 1, 2), 0);
        QCOMPARE(log.messages,
                 (QStringList{"[debug] [script] GET unknown constant 99",
                              "[debug] [script] GET unknown constant -5"}));
    }

    // Without arguments, kinds such as PIECE_XZ and XZ_HYPOT cannot be worked out: they give 0 and
    // a message with their name, while ATAN and HEALTH give 0 without one. Numbers with no name
    // are reported as INCONNU.
    void portValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("message");
        const QString unhandled =
            QStringLiteral("[debug] GET_VALUE_FROM_PORT: opération non gérée : ");
        QTest::newRow("70") << 70 << 254 << QString();
        QTest::newRow("HEALTH silent") << 4 << 0 << QString();
        QTest::newRow("ATAN silent") << 14 << 0 << QString();
        QTest::newRow("PIECE_XZ named") << 7 << 0 << unhandled + "PIECE_XZ";
        QTest::newRow("INCONNU for 0") << 0 << 0 << unhandled + "INCONNU";
        QTest::newRow("INCONNU for 100") << 100 << 0 << unhandled + "INCONNU";
        QTest::newRow("ARMORED") << 20 << 0 << QString();
        QTest::newRow("XZ_HYPOT named") << 13 << 0 << unhandled + "XZ_HYPOT";
    }

    void portValues()
    {
        QFETCH(int, kind);
        QFETCH(int, expected);
        QFETCH(QString, message);
        MessageLog log;
        QCOMPARE(ORVA::portValue(kind), expected);
        QCOMPARE(log.messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void vectors_data()
    {
        QTest::addColumn<QString>("metatable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("header's") << ""
                                  << "(0, 0, 0) true";
        QTest::newRow("none") << "__vector_metatable = nil"
                              << "0 0 0 false";
        QTest::newRow("not a table") << "__vector_metatable = 5"
                                     << "0 0 0 false";
    }

    void vectors()
    {
        QFETCH(QString, metatable);
        QFETCH(QString, expected);
        makeModel({});
        build(QStringLiteral("__name = 'U' U = {}"));
        ORVA::runCommand(metatable);
        MessageLog log;
        // Only a table in __vector_metatable is attached to new vectors. Without it tostring(v)
        // would not print the coordinates, so the other branch reads x, y and z one by one.
        ORVA::runCommand("local v = unit_position(this, 0) "
                         "if getmetatable(v) then logmsg(tostring(v) .. ' true') "
                         "else logmsg(v.x .. ' ' .. v.y .. ' ' .. v.z .. ' false') end");
        QCOMPARE(log.messages, QStringList{"[info] [lua] " + expected});
    }

    void vectorArithmetic()
    {
        makeModel({});
        build(QStringLiteral("__name = 'U' U = {}"));
        MessageLog log;
        // The number stands on the right in a * 2 and on the left in 2 * b, so multiplication has
        // to accept both orders.
        ORVA::runCommand("local a, b = vector(1, 2, 3), vector(0.5, 1, -1) "
                         "logmsg(tostring(a + b) .. tostring(a - b) .. tostring(a * 2) "
                         ".. tostring(2 * b) .. tostring(-a))");
        QCOMPARE(log.messages,
                 QStringList{"[info] [lua] (1.5, 3, 2)(0.5, 1, 4)(2, 4, 6)(1, 2, -2)"
                             "(-1, -2, -3)"});
    }
};

QTEST_GUILESS_MAIN(TestLuaLibrary)
#include "tst_lualibrary.moc"
