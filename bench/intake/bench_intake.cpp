// bench_intake [pages]: prints a job of text pages (default 200; one in ten
// blank, half of those painted white) to the virtual printer under a fresh
// root, takes it in as the viewer does and times the stages: the spool scan
// with its waits and the split (reported apart), the blank test and the
// loading of the entries. The baseline is orvella-convert drawing the same
// page files as BMP at 96 dpi. Then 64 of the pages are composed 16 to a
// sheet, against playing the same 64 pages once into a metafile context.
// Best of several runs for each time; the ratios are of times from this run.
#include "platform/gdi/font_match.h"
#include "platform/spooler/print_job.h"
#include "platform/user/message_box_recorder.h"
#include "tests/unit/page_list/pages.h"
#include "tests/unit/spooler/spooler_fixture.h"
#include "viewer/core/settings_location.h"
#include "viewer/spool/blank_page.h"
#include "viewer/spool/driver_layout.h"
#include "viewer/spool/page_entries.h"
#include "viewer/spool/printer_device.h"
#include "viewer/spool/spool_scan.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orvella::test::RecordPage;

double Time(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(const std::function<void()>& work, int runs = 3) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, Time(work));
    return best;
}

// A text page as an office program prints it at 600 dpi: a heading, a
// shaded box and 45 lines of body text.
void DrawTextPage(HDC dc, int number) {
    HFONT heading = CreateFontA(-200, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
    HFONT body = CreateFontA(-83, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif");
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, heading);
    const std::string title = "Chapter " + std::to_string(number);
    TextOutA(dc, 600, 600, title.c_str(), static_cast<int>(title.size()));
    HBRUSH shade = CreateSolidBrush(RGB(220, 220, 235));
    RECT box{600, 900, 4360, 1300};
    FillRect(dc, &box, shade);
    DeleteObject(shade);
    SelectObject(dc, body);
    const char line[] = "The quick brown fox jumps over the lazy dog while the printer keeps "
                        "every page of the job.";
    for (int k = 0; k < 45; ++k)
        TextOutA(dc, 600, 1500 + k * 120, line, sizeof line - 1);
    SelectObject(dc, old);
    DeleteObject(heading);
    DeleteObject(body);
}

void DrawPage(HDC dc, int number) {
    if (number % 10 == 9)
        return; // blank: nothing recorded
    if (number % 10 == 4) {
        // blank too, but painted white: only rendering can tell
        RECT all{0, 0, 4960, 7016};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return;
    }
    DrawTextPage(dc, number);
}

bool Install() {
    using namespace orvella::test;
    return AddTestMonitor() && AddPortA(nullptr, nullptr, kMonitor) && AddTestDriver() &&
           AddTestPrinter("Orvella", kKeepAttributes) && SetPortCommand(kPort, "/bin/true", "");
}

bool PrintJob(const std::vector<std::string>& pages) {
    auto job = orvella::EmfPrintJob::Start("Orvella", "bench", nullptr);
    if (!job)
        return false;
    for (const std::string& page : pages) {
        std::string bytes = orvella::test::ReadFile(page);
        if (!job->AddPage(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()))
            return false;
    }
    return job->Finish();
}

int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each page of the list played once, into one metafile context on the
// printer's reference at the pages' resolution.
void PlayOnce(const std::vector<std::string>& pages) {
    HDC reference = CreatePrinterReference("Orvella", 600, 600);
    HDC dc = CreateEnhMetaFileA(reference, nullptr, &orvella::test::kA4Portrait, nullptr);
    const RECT all{0, 0, 4960, 7016};
    for (const std::string& path : pages) {
        HENHMETAFILE page = GetEnhMetaFileA(path.c_str());
        PlayEnhMetaFile(dc, page, &all);
        DeleteEnhMetaFile(page);
    }
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    DeleteDC(reference);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    char rootTemplate[] = "/tmp/bench_intake_XXXXXX";
    if (count < 64 || !mkdtemp(rootTemplate)) {
        std::fprintf(stderr, "usage: bench_intake [pages, at least 64]\n");
        return 2;
    }
    const std::string root = rootTemplate;
    setenv("ORVELLA_ROOT", root.c_str(), 1);
    setenv("TMP", (root + "/tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fs::create_directories(root + "/tmp");
    fs::create_directories(root + "/work");
    fs::create_directories(root + "/pages");
    orvella::MessageBoxRecorder quiet;
    if (!orvella::gdi::EnsureFontSupport() || !Install()) {
        std::fprintf(stderr, "bench_intake: the printer cannot be installed\n");
        return 1;
    }
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s/option.ini", root.c_str());

    std::vector<std::string> sources;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/pages/p%03d.emf", i);
        sources.push_back(root + name);
        RecordPage(sources.back(), orvella::test::kA4Portrait, 600,
                   [i](HDC dc) { DrawPage(dc, i); });
    }
    if (!PrintJob(sources)) {
        std::fprintf(stderr, "bench_intake: the job cannot be printed\n");
        return 1;
    }

    std::vector<std::string> split;
    int reverse = 0, perSheet = 0;
    const double scan =
        Time([&] { ExtractSpoolFiles(TRUE, root + "/work", split, &reverse, &perSheet); });
    std::vector<std::string> kept;
    const double blank = Best([&] {
        kept = split;
        RemoveBlankPages(kept, 0);
    });
    const double load = Best([&] {
        std::vector<PageEntry> entries;
        LoadPageEntries(kept, 0, static_cast<int>(kept.size()), entries);
        ClosePageEntries(entries);
    });
    std::vector<std::string> convert{std::string(ORVELLA_PROGRAM_DIR) + "/orvella-convert", "--dpi",
                                     "96"};
    convert.insert(convert.end(), split.begin(), split.end());
    convert.insert(convert.end(), {"-o", root + "/bmp"});
    int converted = 0;
    const double raster = Best(
        [&] {
            converted = Run(convert);
            fs::remove_all(root + "/bmp");
        },
        2);

    std::vector<std::string> first64(kept.begin(), kept.begin() + 64);
    const double compose = Best(
        [&] {
            std::vector<std::string> sheets;
            ComposeSheets(first64, 0, 63, 16, sheets);
        },
        5);
    const double play = Best([&] { PlayOnce(first64); }, 5);

    std::printf("intake of a %d-page job (%zu split, %zu kept after the blank test)\n", count,
                split.size(), kept.size());
    std::printf("  spool scan with its waits and the split: %.3f s (reported apart)\n", scan);
    std::printf("  blank test %.3f s + loading %.3f s = %.3f s\n", blank, load, blank + load);
    if (converted == 0)
        std::printf("  orvella-convert at 96 dpi: %.3f s\n  ratio %.3f (target at most 0.3)\n",
                    raster, (blank + load) / raster);
    else
        std::printf("  orvella-convert failed (%d): ratio pending\n", converted);
    std::printf("composition of 64 pages at 16 per sheet: %.3f s; playing them once %.3f s\n"
                "  ratio %.3f (target at most 2)\n",
                compose, play, compose / play);
    fs::remove_all(root);
    return 0;
}
