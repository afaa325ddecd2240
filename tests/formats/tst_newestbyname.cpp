/*
 * Runs NewestByName beside a plain list and a backward scan and expects the same answers at each
 * step. Entries are only added at the end, and only the last one can be renamed. A separate test
 * checks that case folding and case-insensitive comparison agree, which is what allows a lookup by
 * folded name to replace the scan.
 */
#include "formats/newestbyname.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

namespace {

// The plain lookup: the list scanned from its newest entry.
int scanNewestFirst(const std::vector<QString>& names, const QString& name)
{
    // The index is signed so that the loop can end below 0, and an empty list starts at -1.
    // Unnamed entries are passed over, so looking for an empty name gives -1.
    for (int k = int(names.size()) - 1; k >= 0; --k) {
        if (!names[size_t(k)].isEmpty() && names[size_t(k)].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    }
    return -1;
}

} // namespace

class TestNewestByName : public QObject
{
    Q_OBJECT

private slots:
    // Names are 8-bit text: for every pair of Latin-1 characters, folding agrees with the
    // case-insensitive comparison.
    void foldingAgreesWithComparisonOnLatin1()
    {
        // Starts at 1 to leave out NUL. As an example, 0xE9 and 0xC9 are the small and capital
        // form of one letter and must agree both ways.
        for (int a = 1; a < 256; ++a) {
            for (int b = 1; b < 256; ++b) {
                const QString x = QChar(char16_t(a)), y = QChar(char16_t(b));
                QCOMPARE(x.toCaseFolded() == y.toCaseFolded(),
                         x.compare(y, Qt::CaseInsensitive) == 0);
            }
        }
    }

    void sameAnswersAsTheScan()
    {
        // Names that differ only in case compete for the same answer. Two literals are split
        // because an e or E right after \xdf would be read as another hex digit.
        const QStringList pool{"steel",
                               "STEEL",
                               "Steel",
                               "glass",
                               "GLASS",
                               QString::fromLatin1("\xe9t\xe9"),
                               QString::fromLatin1("\xc9T\xc9"),
                               QString::fromLatin1("stra\xdf"
                                                   "e"),
                               QString::fromLatin1("STRA\xdf"
                                                   "E"),
                               "",
                               "wood"};
        QRandomGenerator random(7);
        std::vector<QString> names;
        NewestByName lookup;
        for (int step = 0; step < 20000; ++step) {
            const QString& name = pool[int(random.bounded(pool.size()))];
            switch (random.bounded(3)) {
            case 0:
                names.emplace_back();
                lookup.append();
                break;
            case 1:
                // back() needs an entry, so the list is guarded. The lookup is called all the
                // same: renaming with nothing in it must do nothing.
                if (!names.empty())
                    names.back() = name;
                lookup.renameNewest(name);
                break;
            default:
                // After a rename the search must fall back: with "steel", "Steel" the answer is 1,
                // and once the newest becomes "wood" it is 0.
                QCOMPARE(lookup.find(name), scanNewestFirst(names, name));
            }
            QCOMPARE(lookup.size(), int(names.size()));
        }
    }
};

QTEST_GUILESS_MAIN(TestNewestByName)
#include "tst_newestbyname.moc"
