// The drawing layer on several threads at once, each on contexts of its own:
// pages come out exactly as on one thread, objects outlive their handles on
// every thread that holds them, and a bitmap is held by one context at most.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/busy_page.h"
#include "tests/unit/gdi/canvas.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>
#include <vector>

namespace {

using orvella::test::Canvas;

constexpr int kThreads = 8;

struct Played {
    std::string file;
    int width = 0;
    int height = 0;
    bool antialias = true;
};

QImage Play(const Played& page) {
    HENHMETAFILE hemf = GetEnhMetaFileA(page.file.c_str());
    Canvas canvas(page.width, page.height, page.antialias);
    RECT r{0, 0, page.width, page.height};
    PlayEnhMetaFile(canvas.dc(), hemf, &r);
    DeleteEnhMetaFile(hemf);
    return canvas.Image();
}

// Runs body(i) on kThreads threads released together.
template <class Body> void OnThreads(Body body) {
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            body(i);
        });
    for (std::thread& t : threads)
        t.join();
}

TEST(Threads, PagesPlayedAtOnceMatchOneThread) {
    orvella::test::TempRoot root;
    const std::string busy = root / "busy.emf";
    ASSERT_TRUE(orvella::test::WriteBusyPage(busy, 600));
    std::vector<Played> pages;
    for (bool antialias : {true, false})
        pages.push_back({busy, 900, 900, antialias});
    // Real pages with much text and many kinds of records, when at hand.
    const std::string shared = orvella::test::SharedDir();
    if (!shared.empty())
        for (const char* name : {"libreoffice-emfio/LibreOffice_test_libuemf_ref30.emf",
                                 "libemf2svg/test-040.emf", "libemf2svg/test-176.emf"})
            pages.push_back({shared + "/corpus/emf/" + name, 877, 620, true});
    std::vector<QImage> alone;
    for (const Played& page : pages)
        alone.push_back(Play(page));

    // Every thread plays every page, each starting at another one.
    std::vector<std::vector<QImage>> together(kThreads);
    OnThreads([&](int t) {
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const std::size_t p = (k + static_cast<std::size_t>(t)) % pages.size();
            together[static_cast<std::size_t>(t)].push_back(Play(pages[p]));
        }
    });
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const std::size_t p = (k + static_cast<std::size_t>(t)) % pages.size();
            EXPECT_TRUE(together[static_cast<std::size_t>(t)][k] == alone[p])
                << pages[p].file << " antialias " << pages[p].antialias << " thread " << t;
        }
}

TEST(Threads, ABrushDeletedWhileOtherThreadsDrawWithItStaysUntilDeselected) {
    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    std::latch selected(kThreads + 1);
    std::latch deleted(1);
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            Canvas canvas(32, 32);
            HGDIOBJ old = SelectObject(canvas.dc(), brush);
            selected.count_down();
            deleted.wait();
            PatBlt(canvas.dc(), 0, 0, 32, 32, PATCOPY);
            right += canvas.Count(RGB(10, 200, 30)) == 32 * 32;
            SelectObject(canvas.dc(), old);
        });
    selected.arrive_and_wait();
    EXPECT_TRUE(DeleteObject(brush));
    deleted.count_down();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(right, kThreads);
    EXPECT_EQ(GetObjectType(brush), 0u); // gone once the last context let go
}

TEST(Threads, OneBitmapIsSelectedIntoOneContextAtMost) {
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> holders{0};
        std::vector<HDC> dcs(kThreads);
        for (HDC& dc : dcs)
            dc = CreateCompatibleDC(nullptr);
        OnThreads([&](int i) {
            if (SelectObject(dcs[static_cast<std::size_t>(i)], bitmap))
                ++holders;
        });
        EXPECT_EQ(holders, 1) << "round " << round;
        for (HDC dc : dcs)
            DeleteDC(dc); // lets go of the bitmap
    }
    DeleteObject(bitmap);
}

} // namespace
