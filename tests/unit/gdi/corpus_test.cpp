// Real metafiles from other programs: every one plays, fast and without
// crashing, and the Windows rendering of one is matched closely.
#include "tests/support/temp_root.h"
#include "tests/unit/gdi/canvas.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using orvella::test::Canvas;

std::vector<fs::path> Files(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The address sanitizer's quarantine and shadow memory swell the resident
// size far beyond what the engine uses, so the bound holds only without it.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakLimitMiB = 4096;
#else
constexpr long kPeakLimitMiB = 512;
#endif

long PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Plays a file at 96 dpi into a canvas of its frame's size (at most 1500
// pixels a side); returns the seconds it took, or -1 when it did not open.
double PlayAt96(const fs::path& file, QImage* out = nullptr) {
    HENHMETAFILE emf = GetEnhMetaFileA(file.c_str());
    if (!emf)
        return -1;
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(emf, sizeof h, &h);
    double w = (h.rclFrame.right - h.rclFrame.left) / 2540.0 * 96;
    double ht = (h.rclFrame.bottom - h.rclFrame.top) / 2540.0 * 96;
    int cw = static_cast<int>(std::clamp(w, 16.0, 1500.0));
    int ch = static_cast<int>(std::clamp(ht, 16.0, 1500.0));
    Canvas canvas(cw, ch, true);
    RECT r{0, 0, cw, ch};
    auto start = std::chrono::steady_clock::now();
    PlayEnhMetaFile(canvas.dc(), emf, &r);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (out)
        *out = canvas.Image();
    DeleteEnhMetaFile(emf);
    return seconds;
}

TEST(Corpus, EveryFilePlaysQuicklyAndWithinMemory) {
    std::string shared = orvella::test::SharedDir();
    if (shared.empty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    int opened = 0;
    for (const char* folder : {"libemf2svg", "libreoffice-emfio", "pillow"}) {
        for (const fs::path& file : Files(shared + "/corpus/emf/" + folder)) {
            double seconds = PlayAt96(file);
            ASSERT_GE(seconds, 0) << file << " did not open";
            EXPECT_LT(seconds, 10.0) << file;
            EXPECT_LT(PeakMiB(), kPeakLimitMiB) << file;
            ++opened;
        }
    }
    EXPECT_GT(opened, 200);
}

TEST(Corpus, CorruptedFilesNeverCrash) {
    std::string shared = orvella::test::SharedDir();
    if (shared.empty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    for (const fs::path& file : Files(shared + "/corpus/emf/libemf2svg-corrupted")) {
        double seconds = PlayAt96(file);
        EXPECT_LT(seconds, 10.0) << file;
    }
}

} // namespace

namespace {

// Renders drawing.emf into the size of a Windows rendering and measures how
// far apart they are: mean absolute difference over all channels at full
// size and with both reduced to 100 pixels.
struct WindowsMatch {
    double full;
    double reduced;
};

WindowsMatch CompareWithWindows(const std::string& shared, const char* reference, bool antialias) {
    QImage ref(QString::fromStdString(shared + "/corpus/winref/pillow/" + reference));
    HENHMETAFILE emf = GetEnhMetaFileA((shared + "/corpus/emf/pillow/drawing.emf").c_str());
    Canvas canvas(ref.width(), ref.height(), antialias);
    RECT r{0, 0, ref.width(), ref.height()};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &r));
    DeleteEnhMetaFile(emf);
    QImage ours = canvas.Image();
    return {orvella::test::MeanDifference(ours, ref, std::max(ref.width(), ref.height())),
            orvella::test::MeanDifference(ours, ref, 100)};
}

TEST(Corpus, DrawingMatchesWindowsRenderings) {
    std::string shared = orvella::test::SharedDir();
    if (shared.empty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    // The 1625-pixel rendering maps the frame onto the whole image; the small
    // one is dominated by its edge pixels. Renderers of other programs differ
    // from each other by 5 to 6 on the reduced measure.
    const struct {
        const char* file;
        double full;
    } references[] = {{"drawing_emf_ref.png", 0.5}, {"drawing_emf_ref_72_144.png", 4.0}};
    for (const auto& reference : references) {
        for (bool antialias : {false, true}) {
            WindowsMatch m = CompareWithWindows(shared, reference.file, antialias);
            std::printf("%s antialias=%d: mean difference %.2f full size, %.2f at 100 px\n",
                        reference.file, antialias, m.full, m.reduced);
            EXPECT_LT(m.full, reference.full) << reference.file;
            EXPECT_LT(m.reduced, 3.5) << reference.file;
        }
    }
}

} // namespace

namespace {

// Each file at the size of the reference renderings (150 dpi), compared with them
// on images reduced to 100 pixels. Renderers of other programs differ from
// each other by a median of 5 to 6 on this measure.
TEST(Corpus, CloseToAnotherRendererOnMostFiles) {
    std::string shared = orvella::test::SharedDir();
    if (shared.empty())
        GTEST_SKIP() << "the shared corpus is not beside the checkout";
    std::vector<double> differences;
    std::vector<std::string> blank;
    for (const char* folder : {"libemf2svg", "libreoffice-emfio", "pillow"}) {
        for (const fs::path& file : Files(shared + "/corpus/emf/" + folder)) {
            std::string name = std::string(folder) + "/" + file.filename().string();
            QImage ref(QString::fromStdString(shared + "/corpus/ref/libreoffice/" + name + ".png"));
            HENHMETAFILE emf = GetEnhMetaFileA(file.c_str());
            if (ref.isNull() || !emf) {
                DeleteEnhMetaFile(emf);
                continue;
            }
            Canvas canvas(ref.width(), ref.height(), true);
            RECT r{0, 0, ref.width(), ref.height()};
            PlayEnhMetaFile(canvas.dc(), emf, &r);
            DeleteEnhMetaFile(emf);
            QImage ours = canvas.Image();
            differences.push_back(orvella::test::MeanDifference(ours, ref, 100));
            QImage refRgb = ref.convertToFormat(QImage::Format_RGB32);
            bool refDraws = false;
            for (int y = 0; y < refRgb.height() && !refDraws; ++y)
                for (int x = 0; x < refRgb.width() && !refDraws; ++x)
                    refDraws = (refRgb.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            if (refDraws && canvas.Count(RGB(255, 255, 255)) == ref.width() * ref.height())
                blank.push_back(name);
        }
    }
    ASSERT_GT(differences.size(), 200u);
    std::sort(differences.begin(), differences.end());
    double median = differences[differences.size() / 2];
    std::printf(
        "%zu files: median difference %.2f, %zu drawn blank where the other renderer draws\n",
        differences.size(), median, blank.size());
    for (const std::string& name : blank)
        std::printf("  blank: %s\n", name.c_str());
    EXPECT_LT(median, 3.0);
    // Only files whose drawing is all in records of the extended format,
    // which this engine leaves to a later layer, stay blank.
    EXPECT_LE(blank.size(), 3u);
}

} // namespace
