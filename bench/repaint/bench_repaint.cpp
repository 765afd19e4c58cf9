// bench_repaint [pages]: the viewer's window repainting its sheet (one page
// per sheet, A4) through the view's own paint code on the offscreen
// platform, against the rasterizer writing the same page as a BMP of the
// same pixel size, and against the engine playing the page into a bitmap of
// that size. First paging through a job of text and chart pages (default
// 200) at 100 %, one repaint per sheet, as a freshly started viewer does;
// then one sheet at 100 %, 300 % and 500 % zoom (best of several repaints;
// the zoom steps next to 400 %). The ratios are of times measured in this
// run; the goal is a repaint of at most 1.2 times the rasterizer.
#include "framework/app/command_line_info.h"
#include "framework/gdi/dc.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi.h"
#include "platform/user/message_box_recorder.h"
#include "tests/support/private_program_folder.h"
#include "tests/unit/page_list/pages.h"
#include "viewer/core/pellix_app.h"
#include "viewer/core/settings_location.h"
#include "viewer/export/rasterizer.h"
#include "viewer/frame/main_frame.h"
#include "viewer/frame/viewer_template.h"
#include "viewer/spool/page_entries.h"
#include "viewer/view/pellix_view.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Time(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Best(const std::function<void()>& work, int runs) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, Time(work));
    return best;
}

// A report page at 600 dpi: a heading, body text in two sizes, a ruled
// table and a bar chart, different on every page.
void DrawReportPage(HDC dc, int number) {
    SetBkMode(dc, TRANSPARENT);
    HFONT heading = CreateFontA(-170, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
    HFONT body = CreateFontA(-80, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Serif");
    HFONT small = CreateFontA(-60, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Liberation Sans");
    HGDIOBJ oldFont = SelectObject(dc, heading);
    const std::string title = "Section " + std::to_string(number + 1) + ": yearly figures";
    TextOutA(dc, 500, 450, title.c_str(), static_cast<int>(title.size()));

    SelectObject(dc, body);
    const std::string line = "Sales in region " + std::to_string(number % 7 + 1) +
                             " grew while costs stayed near the figures of the previous year.";
    for (int k = 0; k < 30; ++k)
        TextOutA(dc, 500, 800 + k * 105, line.c_str(), static_cast<int>(line.size()));

    // A table of 12 rows and 5 columns, ruled.
    SelectObject(dc, small);
    HPEN rule = CreatePen(PS_SOLID, 4, RGB(60, 60, 60));
    HGDIOBJ oldPen = SelectObject(dc, rule);
    const int top = 4100, rowHeight = 90, left = 500, columnWidth = 780;
    for (int r = 0; r <= 12; ++r) {
        MoveToEx(dc, left, top + r * rowHeight, nullptr);
        LineTo(dc, left + 5 * columnWidth, top + r * rowHeight);
    }
    for (int c = 0; c <= 5; ++c) {
        MoveToEx(dc, left + c * columnWidth, top, nullptr);
        LineTo(dc, left + c * columnWidth, top + 12 * rowHeight);
    }
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 5; ++c) {
            const std::string cell = std::to_string((number + 3) * (r + 1) * (c + 7) % 10007);
            TextOutA(dc, left + c * columnWidth + 30, top + r * rowHeight + 15, cell.c_str(),
                     static_cast<int>(cell.size()));
        }

    // A bar chart with a shaded background.
    HBRUSH shade = CreateSolidBrush(RGB(235, 235, 245));
    RECT chart{500, 5400, 4400, 6600};
    FillRect(dc, &chart, shade);
    for (int b = 0; b < 16; ++b) {
        HBRUSH bar = CreateSolidBrush(RGB(40 + b * 12, 90, 200 - b * 9));
        HGDIOBJ oldBrush = SelectObject(dc, bar);
        const int height = 150 + (number * 37 + b * 53) % 1000;
        Rectangle(dc, 600 + b * 235, 6550 - height, 600 + b * 235 + 180, 6550);
        SelectObject(dc, oldBrush);
        DeleteObject(bar);
    }
    DeleteObject(shade);
    SelectObject(dc, oldPen);
    DeleteObject(rule);
    SelectObject(dc, oldFont);
    DeleteObject(heading);
    DeleteObject(body);
    DeleteObject(small);
}

// The viewer's window as start-up makes it, showing the loaded pages.
class Viewer {
  public:
    explicit Viewer(CPellixApp& app) : m_app(app) {
        m_template = CreateViewerTemplate(app);
        // No printer here; nobody answers a setup dialog.
        app.m_printerSettings.m_pfnPrintSetupDialog = [](QPrinter&) { return FALSE; };
        app.AddDocTemplate(m_template.get());
        CCommandLineInfo info;
        if (app.ProcessShellCommand(info)) {
            m_frame = static_cast<CMainFrame*>(app.m_pMainWnd);
            m_frame->ShowWindow(SW_SHOWNORMAL);
            QApplication::processEvents();
        }
    }
    ~Viewer() {
        m_app.CloseAllDocuments();
        m_app.AddDocTemplate(nullptr);
    }

    bool ok() const { return m_frame != nullptr; }
    CPellixView* view() const { return static_cast<CPellixView*>(m_frame->GetActiveView()); }
    // One whole repaint of the window's view, as a paint event runs it.
    void Repaint() const { view()->GetClientWidget()->repaint(); }

  private:
    CPellixApp& m_app;
    std::unique_ptr<CDocTemplate> m_template;
    CMainFrame* m_frame = nullptr;
};

// The rasterizer's default method writing the page as a 24-bit BMP.
bool Rasterize(const std::string& page, const std::string& bmp, CSize size) {
    return EMF2BMP(page.c_str(), bmp.c_str(), 24, 0, 0, 0, 1, static_cast<int>(size.cx),
                   static_cast<int>(size.cy)) == 1;
}

// The engine alone: the page played into a 24-bit bitmap of that size.
void Play(HENHMETAFILE page, CSize size) {
    CMemoryDC image(nullptr, static_cast<int>(size.cx), static_cast<int>(size.cy));
    RECT all{0, 0, static_cast<LONG>(size.cx), static_cast<LONG>(size.cy)};
    FillRect(image.GetSafeHdc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(image.GetSafeHdc(), page, &all);
}

void Report(const char* what, double paint, double raster, double play) {
    std::printf("%-28s repaint %8.2f ms, rasterizer %8.2f ms, engine %8.2f ms; "
                "ratio to rasterizer %.2f (goal at most 1.2), to engine %.2f\n",
                what, paint * 1000, raster * 1000, play * 1000, paint / raster, paint / play);
}

int RunBench(int count, const std::string& root) {
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(root + "/pages/p" + std::to_string(i) + ".emf");
        if (!orvella::test::RecordPage(files.back(), orvella::test::kA4Portrait, 600,
                                       [i](HDC dc) { DrawReportPage(dc, i); })) {
            std::fprintf(stderr, "bench_repaint: page %d cannot be recorded\n", i);
            return 1;
        }
    }
    CPellixApp& app = *GetPellixApp();
    if (LoadPageEntries(files, 0, count, *app.m_nGlobalEnhMetaAry) != count) {
        std::fprintf(stderr, "bench_repaint: the pages do not load\n");
        return 1;
    }
    Viewer viewer(app);
    if (!viewer.ok()) {
        std::fprintf(stderr, "bench_repaint: the window cannot be made\n");
        return 1;
    }
    CPellixView* view = viewer.view();
    const std::string bmp = root + "/page.bmp";
    const HENHMETAFILE first = (*app.m_nGlobalEnhMetaAry)[0].metafile;
    if (!Rasterize(files[0], bmp, view->GetSheetPixelSize())) {
        std::fprintf(stderr, "bench_repaint: the rasterizer fails\n");
        return 1;
    }
    viewer.Repaint(); // fonts and caches warm

    const CSize sheet = view->GetSheetPixelSize();
    const double paging = Time([&] {
        for (int n = 0; n < count; ++n) {
            view->GoToSheet(n);
            viewer.Repaint();
        }
    });
    const double rasterizing = Time([&] {
        for (const std::string& file : files)
            Rasterize(file, bmp, sheet);
    });
    const double playing = Time([&] {
        for (const PageEntry& page : *app.m_nGlobalEnhMetaAry)
            Play(page.metafile, sheet);
    });
    std::printf("one A4 sheet of one page at a time, %d-page job\n", count);
    Report("paging, per sheet at 100 %:", paging / count, rasterizing / count, playing / count);

    view->GoToSheet(0);
    for (int zoomIndex : {7, 10, 11}) {
        view->m_nZoomIndex = zoomIndex;
        const CSize size = view->GetSheetPixelSize();
        const int runs = zoomIndex == kZoomNormalIndex ? 20 : 5;
        const double paint = Best([&] { viewer.Repaint(); }, runs);
        const double raster = Best([&] { Rasterize(files[0], bmp, size); }, runs);
        const double play = Best([&] { Play(first, size); }, runs);
        char what[64];
        std::snprintf(what, sizeof what, "zoom %4d %% (%ld x %ld):", kZoomTable[zoomIndex],
                      static_cast<long>(size.cx), static_cast<long>(size.cy));
        Report(what, paint, raster, play);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The application object keeps its settings beside the program.
    if (int code = orvella::test::RunFromPrivateProgramFolder(argv); code >= 0)
        return code;
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    char rootTemplate[] = "/tmp/bench_repaint_XXXXXX";
    if (count < 1 || !mkdtemp(rootTemplate)) {
        std::fprintf(stderr, "usage: bench_repaint [pages, at least 1]\n");
        return 2;
    }
    const std::string root = rootTemplate;
    setenv("ORVELLA_ROOT", root.c_str(), 1);
    setenv("TMP", (root + "/tmp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No print server: the sheet stays A4 portrait.
    setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    fs::create_directories(root + "/tmp");
    fs::create_directories(root + "/pages");
    int code = 1;
    {
        QApplication qt(argc, argv);
        orvella::MessageBoxRecorder quiet;
        CPellixApp app;
        std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s/option.ini", root.c_str());
        if (app.InitApplication() && orvella::gdi::EnsureFontSupport())
            code = RunBench(count, root);
        else
            std::fprintf(stderr, "bench_repaint: no fonts or graphics layer\n");
        app.ClearPageEntries();
    }
    fs::remove_all(root);
    return code;
}
