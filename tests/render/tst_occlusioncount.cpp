#include "render/occlusioncount.h"

#include <QTest>

#include <random>
#include <set>
#include <vector>

// The processor path's count of the views that show each texel, against a plain reference.
class TestOcclusionCount : public QObject
{
    Q_OBJECT

    static constexpr int width = 37, height = 23;
    static constexpr size_t pixels = 64 * 48;

    // Frames of random codes: a third off the part, some past the picture's edge (u or v 1).
    static std::vector<std::vector<uint16_t>> randomFrames(int count)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> code(0, 65535), kind(0, 9);
        std::vector<std::vector<uint16_t>> frames(static_cast<size_t>(count));
        for (std::vector<uint16_t>& frame : frames) {
            for (size_t p = 0; p < pixels; ++p) {
                const int k = kind(random);
                const auto u = uint16_t(k == 9 ? 65535 : code(random));
                const auto v = uint16_t(code(random));
                frame.insert(frame.end(), {u, v, uint16_t(k < 3 ? 0 : 1), 65535});
            }
        }
        return frames;
    }

    // The texels each frame shows, counted once per frame, the plainest way.
    static std::vector<int> reference(const std::vector<std::vector<uint16_t>>& frames)
    {
        std::vector<int> totals(size_t(width) * height, 0);
        for (const std::vector<uint16_t>& frame : frames) {
            std::set<size_t> seen;
            for (size_t p = 0; p < frame.size(); p += 4) {
                const int column = int(float(width) * (float(frame[p]) / 65535.0f));
                const int row = int(float(height) * (float(frame[p + 1]) / 65535.0f));
                if (frame[p + 2] != 0 && column < width && row < height)
                    seen.insert(size_t(row) * width + size_t(column));
            }
            for (size_t texel : seen)
                ++totals[texel];
        }
        return totals;
    }

private slots:
    // The views dealt out to several counters, as the threads take them: the totals add up to
    // the plain count.
    void countsEachViewOnce_data()
    {
        QTest::addColumn<int>("counters");
        QTest::newRow("one counter") << 1;
        QTest::newRow("five counters") << 5;
    }
    void countsEachViewOnce()
    {
        QFETCH(int, counters);
        const std::vector<std::vector<uint16_t>> frames = randomFrames(12);
        std::vector<Occlusion::TexelCounter> counting(size_t(counters), {width, height});
        for (size_t view = 0; view < frames.size(); ++view)
            counting[view % counting.size()].count(frames[view].data(), pixels, int(view));
        const std::vector<int> expected = reference(frames);
        for (size_t texel = 0; texel < expected.size(); ++texel) {
            int total = 0;
            for (const Occlusion::TexelCounter& counter : counting)
                total += counter.total(texel);
            QCOMPARE(total, expected[texel]);
        }
    }
};

QTEST_GUILESS_MAIN(TestOcclusionCount)
#include "tst_occlusioncount.moc"
