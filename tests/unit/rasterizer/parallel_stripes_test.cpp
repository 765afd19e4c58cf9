// Stripes drawn on several threads: the file is byte for byte the one a
// single thread writes, at every depth and both ways of drawing, and the
// sharing out draws each stripe once with no more workers than allowed.
#include "tests/unit/gdi/busy_page.h"
#include "tests/unit/rasterizer/raster_test.h"

#include "viewer/export/gdi_scope.h"
#include "viewer/export/mapped_bmp.h"
#include "viewer/export/stripe_threads.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

using orvella::raster::CreateMappedBmp;
using orvella::raster::DrawStripesOnThreads;
using orvella::raster::PageDrawing;
using orvella::raster::StripeLimits;
using orvella::raster::StripeWorker;
using orvella::test::RasterTest;
using orvella::test::ReadFile;

// Fixture that records one page per test and renders it with a chosen number of threads. The base
// class builds its root first, so the page can be written there while this object's own member is
// initialised.
class ParallelStripes : public RasterTest {
  protected:
    // 700 x 900 pixels in stripes of 64 rows: fourteen whole and one of 4.
    std::string Render(int bits, PageDrawing drawing, int grey, int threads) {
        // The recorded file is opened again for each render, so no render depends on the handle of
        // an earlier one.
        orvella::raster::ScopedMetafile hemf(GetEnhMetaFileA(page.c_str()));
        const std::string out = root / "out.bmp";
        // 700 * 64 counts the pixels of 64 rows and 700 * 4 * 64 their bytes at four bytes a
        // pixel, so both ways of drawing are held to stripes of the same height.
        StripeLimits limits{700 * 64, 700 * 4 * 64, 8, threads};
        // EXPECT rather than ASSERT, since an ASSERT can only leave a function that returns void.
        EXPECT_EQ(CreateMappedBmp(hemf.get(), RECT{0, 0, 700, 900}, bits, out.c_str(), grey,
                                  drawing, limits),
                  1);
        // The next call writes the same out.bmp, so the bytes are handed back as a copy that the
        // caller can keep for comparing.
        return ReadFile(out);
    }

    // The frame is 15875 / 2540 * 96 = 600 reference units wide, the size passed to DrawBusyPage.
    // Playing it into 700 x 900 pixels stretches it by different factors in x and y.
    const std::string page = Page("busy.emf", RECT{0, 0, 15875, 15889},
                                  [](HDC dc) { orvella::test::DrawBusyPage(dc, 600); });
};

TEST_F(ParallelStripes, ManyThreadsWriteTheFileOfOne) {
    for (bool antialias : {false, true}) {
        // The setting outlives the loop. The fixture's constructor and destructor put it back to a
        // known state around each test.
        orvella::gdi::SetDefaultAntialiasing(antialias);
        for (int bits : {1, 4, 8, 16, 24, 32})
            for (PageDrawing drawing : {PageDrawing::Direct, PageDrawing::Bands})
                for (int grey : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << bits << " bits, "
                                 << (drawing == PageDrawing::Direct ? "direct" : "bands")
                                 << ", grey " << grey << ", antialias " << antialias);
                    // The render on one thread is the reference for the one on eight threads
                    // below.
                    const std::string one = Render(bits, drawing, grey, 1);
                    // Must be read before the second Render, which overwrites out.bmp.
                    const orvella::test::Bmp bmp = orvella::test::ReadBmp(root / "out.bmp");
                    ASSERT_TRUE(bmp.ok);
                    // Drawn: the page's corners differ from its white.
                    EXPECT_NE(bmp.Colour(5, 895), bmp.Colour(350, 20));
                    // Compared with == inside EXPECT_TRUE so that a mismatch does not print two
                    // whole binary files.
                    EXPECT_TRUE(Render(bits, drawing, grey, 8) == one);
                }
    }
}

// Records which stripes were drawn and how many workers were alive at once.
struct Tally {
    // Guards drawn alone. The counters are atomic because constructors and destructors change them
    // without taking the lock.
    std::mutex mutex;
    // A multiset keeps duplicates, so a stripe drawn twice makes it differ from the expected list.
    std::multiset<int> drawn;
    std::atomic<int> alive{0};
    std::atomic<int> mostAlive{0};
    // Stripes count from 0, so -1 lets none of them fail.
    int failAt = -1;
};

// Worker that draws nothing and only reports to a shared Tally, which must outlive it. Its
// lifetime is what is measured: the constructor counts it in, the destructor counts it out.
class CountingWorker : public StripeWorker {
  public:
    explicit CountingWorker(Tally& tally) : m_tally(tally) {
        const int now = ++m_tally.alive;
        int most = m_tally.mostAlive;
        // Raises mostAlive to now unless another thread has stored as much. A failed exchange
        // reloads most: with now 3 and most 2, a 4 stored meanwhile makes the exchange fail, most
        // becomes 4 and the loop ends.
        while (now > most && !m_tally.mostAlive.compare_exchange_weak(most, now)) {
        }
    }
    ~CountingWorker() override { --m_tally.alive; }
    bool Draw(int stripe) override {
        std::lock_guard lock(m_tally.mutex);
        // The stripe is recorded before its result is decided, so a failing stripe counts as drawn
        // too.
        m_tally.drawn.insert(stripe);
        return stripe != m_tally.failAt;
    }

  private:
    Tally& m_tally;
};

TEST(StripeThreads, EachStripeOnceByNoMoreWorkersThanAllowed) {
    for (int threads : {1, 3, 16}) {
        Tally tally;
        EXPECT_TRUE(DrawStripesOnThreads(40, threads,
                                         [&] { return std::make_unique<CountingWorker>(tally); }));
        std::multiset<int> all;
        for (int i = 0; i < 40; ++i)
            all.insert(i);
        EXPECT_EQ(tally.drawn, all) << threads;
        // Only an upper bound can be tested, as quick workers may finish the stripes before all
        // the allowed ones have started.
        EXPECT_LE(tally.mostAlive, threads);
    }
    // A limit of 0 leaves the stripe count and the processor as the only bounds; the next check
    // has the limit of 2 as a bound. hardware_concurrency may return 0 when it does not know,
    // hence the floor of one.
    EXPECT_EQ(orvella::raster::StripeThreads(3, 0),
              std::min(3, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
    EXPECT_EQ(orvella::raster::StripeThreads(100, 2),
              std::min(2, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
}

TEST(StripeThreads, AFailedStripeOrNoWorkerFailsTheWhole) {
    Tally tally;
    tally.failAt = 3;
    EXPECT_FALSE(
        DrawStripesOnThreads(10, 1, [&] { return std::make_unique<CountingWorker>(tally); }));
    // Stripes 0, 1, 2 and the failing 3 are recorded; 4 to 9 are never begun.
    EXPECT_EQ(tally.drawn.size(), 4u); // one thread stops at the failure
    EXPECT_FALSE(DrawStripesOnThreads(10, 4, [&] { return std::unique_ptr<StripeWorker>(); }));
    // Workers that could not be made leave their stripes to the others.
    Tally some;
    // Atomic, so that the factory may be called from several threads at once. The first call sees
    // 0 and makes a worker, the second sees 1 and makes none, and so on, so at least one worker
    // exists whichever thread asks first.
    std::atomic<int> made{0};
    EXPECT_TRUE(DrawStripesOnThreads(10, 4, [&]() -> std::unique_ptr<StripeWorker> {
        if (made++ % 2)
            return nullptr;
        return std::make_unique<CountingWorker>(some);
    }));
    EXPECT_EQ(some.drawn.size(), 10u);
}

} // namespace

namespace {

// A flood fill spreads over the whole framed area, not only over the
// stripe where it starts.
TEST_F(ParallelStripes, AFloodFillReachesPastItsStripe) {
    // Without blended edges the pen leaves pure black pixels, the colour at which the fill has to
    // stop.
    orvella::gdi::SetDefaultAntialiasing(false);
    const std::string framed = Page("framed.emf", RECT{0, 0, 15875, 15889}, [](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // A hollow brush keeps the rectangle from painting its inside, which is left for the flood
        // fill alone.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 10, 10, 590, 590);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        SelectObject(dc, red);
        // Unit row 20 lands near pixel row 20 * 900 / 600 = 30, inside the first 64 rows from the
        // top. The fill spreads until it meets black.
        ExtFloodFill(dc, 300, 20, RGB(0, 0, 0), FLOODFILLBORDER);
        // The old objects go back in first, because a pen or brush still selected into a context
        // must not be deleted.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(red);
        DeleteObject(pen);
    });
    for (PageDrawing drawing : {PageDrawing::Direct, PageDrawing::Bands}) {
        orvella::raster::ScopedMetafile hemf(GetEnhMetaFileA(framed.c_str()));
        const std::string out = root / "out.bmp";
        ASSERT_EQ(CreateMappedBmp(hemf.get(), RECT{0, 0, 700, 900}, 24, out.c_str(), 0, drawing,
                                  StripeLimits{700 * 64, 700 * 4 * 64, 8, 4}),
                  1);
        const orvella::test::Bmp bmp = orvella::test::ReadBmp(out);
        ASSERT_TRUE(bmp.ok);
        // The mask drops the alpha byte that qRgb sets to 0xFF.
        EXPECT_EQ(bmp.Colour(350, 40) & 0xFFFFFF, 0xFF0000u);
        // Row 850 is many stripes away from the start near row 30 but still inside the frame,
        // whose lower edge lies near 590 * 900 / 600 = 885.
        EXPECT_EQ(bmp.Colour(350, 850) & 0xFFFFFF, 0xFF0000u)
            << (drawing == PageDrawing::Direct ? "direct" : "bands");
        // The frame begins near column 11 and row 15, so this pixel lies outside it and shows that
        // the fill did not leak.
        EXPECT_EQ(bmp.Colour(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    }
    orvella::gdi::SetDefaultAntialiasing(true);
}

} // namespace
