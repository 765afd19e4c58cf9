// Helper of render_bench.py: the parts of the rendering benchmark that run
// inside our own code.
//   bench_render drawing DPI FILE...     method 0 at 24 bits, straight into the
//                                        mapped rows against 32-bit bands
//   bench_render time DPI FILE...        each page converted as EMF2BMP does, timed
//   bench_render memory DPI BITS FILE    peak anonymous memory of one page, method 0
//   bench_render png LIST                BMP to PNG, one "in out" pair a line
//   bench_render compare LIST            "ours reference" pairs: difference, blanks
#include "bench/render/anon_memory.h"
#include "bench/render/image_compare.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/metafile.h"
#include "viewer/export/gdi_scope.h"
#include "viewer/export/mapped_bmp.h"
#include "viewer/export/page_size.h"
#include "viewer/export/rasterizer.h"

#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvella;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each conversion writes a fresh file, as the export does, and it is removed
// untimed: replacing one kept file would time dropping its cached pages too.
std::string Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/bench_render_" + std::to_string(getpid()) + ".bmp";
}

// The page rectangle EMF2BMP would use at dpi.
RECT PageRectAt(HENHMETAFILE hemf, float dpi) {
    ENHMETAHEADER h{};
    GetEnhMetaFileHeader(hemf, sizeof h, &h);
    return raster::PageRect(h.rclFrame, {}, {dpi, dpi, false, 0, 0});
}

double TimeDrawing(HENHMETAFILE hemf, const RECT& rect, raster::PageDrawing drawing,
                   const std::string& out) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        auto start = Clock::now();
        if (!raster::CreateMappedBmp(hemf, rect, 24, out.c_str(), 0, drawing))
            return -1;
        double ms = Ms(start);
        unlink(out.c_str());
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

int Drawing(float dpi, const std::vector<std::string>& files) {
    const std::string out = Scratch();
    double direct = 0, bands = 0;
    std::vector<double> ratios;
    for (const std::string& file : files) {
        raster::ScopedMetafile hemf(GetEnhMetaFileA(file.c_str()));
        const RECT rect = hemf ? PageRectAt(hemf.get(), dpi) : RECT{};
        if (!hemf || rect.right <= 0 || rect.bottom <= 0)
            continue;
        const double d = TimeDrawing(hemf.get(), rect, raster::PageDrawing::Direct, out);
        const double b = TimeDrawing(hemf.get(), rect, raster::PageDrawing::Bands, out);
        if (d < 0 || b < 0)
            continue;
        std::printf("%s %dx%d direct %.1f ms bands %.1f ms\n", file.c_str(), rect.right,
                    rect.bottom, d, b);
        direct += d;
        bands += b;
        ratios.push_back(b / d);
    }
    std::printf("drawing at %.0f dpi, %zu pages: direct %.0f ms, bands %.0f ms, bands/direct "
                "%.2f in total, %.2f median per page\n",
                static_cast<double>(dpi), ratios.size(), direct, bands,
                direct > 0 ? bands / direct : 0, Median(ratios));
    return 0;
}

// Method 0 as the export calls it.
bool Convert(const std::string& file, const std::string& out, float dpi, int bits) {
    raster::EmfToBmpRequest request;
    request.source = file.c_str();
    request.destination = out.c_str();
    request.nBitsPerPixel = bits;
    request.m_fxdpi = request.m_fydpi = dpi;
    return raster::ConvertEmfToBmp(request, 0) == 1;
}

int Time(float dpi, const std::vector<std::string>& files) {
    const std::string out = Scratch();
    for (const std::string& file : files) {
        auto start = Clock::now();
        const bool done = Convert(file, out, dpi, 24);
        const double ms = Ms(start);
        unlink(out.c_str());
        std::printf("%s %s %.1f ms\n", file.c_str(), done ? "written" : "FAILED", ms);
        std::fflush(stdout);
    }
    return 0;
}

int Memory(float dpi, int bits, const std::string& file) {
    const std::string out = Scratch();
    const long before = bench::AnonKib();
    bench::AnonPeak peak;
    auto start = Clock::now();
    const bool done = Convert(file, out, dpi, bits);
    const double ms = Ms(start);
    const long most = peak.Stop();
    unlink(out.c_str());
    std::printf("%s at %.0f dpi, %d bits: %s in %.0f ms, anonymous memory %.1f MiB before, "
                "%.1f MiB at most\n",
                file.c_str(), static_cast<double>(dpi), bits, done ? "written" : "FAILED", ms,
                before / 1024.0, most / 1024.0);
    return done ? 0 : 1;
}

std::vector<std::pair<std::string, std::string>> Pairs(const std::string& list) {
    std::ifstream in(list);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string a, b;
        if (words >> a >> b)
            pairs.emplace_back(a, b);
    }
    return pairs;
}

int Png(const std::string& list) {
    double total = 0;
    std::vector<double> each;
    for (const auto& [in, out] : Pairs(list)) {
        auto start = Clock::now();
        QImage image(QString::fromStdString(in));
        if (image.isNull() || !image.save(QString::fromStdString(out), "PNG"))
            std::printf("FAILED %s\n", in.c_str());
        const double ms = Ms(start);
        std::printf("%s %.1f ms\n", in.c_str(), ms);
        total += ms;
        each.push_back(ms);
    }
    std::printf("png: %zu files, %.0f ms in total, %.1f ms median\n", each.size(), total,
                Median(each));
    return 0;
}

// Read reduced to at most 1000 pixels: enough for a 100-pixel comparison
// and for spotting a blank page, without holding a huge page whole.
QImage Load(const std::string& path) {
    QImageReader::setAllocationLimit(0); // pages of 150 dpi may pass Qt's 256 MiB
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > 1000)
        reader.setScaledSize(size.scaled(1000, 1000, Qt::KeepAspectRatio));
    return reader.read();
}

int CompareList(const std::string& list) {
    for (const auto& [ours, reference] : Pairs(list)) {
        bench::Comparison c = bench::Compare(Load(ours), Load(reference), 100);
        if (!c.ok)
            std::printf("%s unreadable\n", ours.c_str());
        else
            std::printf("%s %.2f%s%s\n", ours.c_str(), c.meanDifference,
                        c.firstBlank ? " ours-blank" : "", c.secondBlank ? " reference-blank" : "");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc < 3 || !gdi::EnsureFontSupport()) {
        std::fputs("usage: bench_render drawing|time|memory|png|compare ...\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "drawing")
        return Drawing(std::stof(argv[2]), {argv + 3, argv + argc});
    if (mode == "time")
        return Time(std::stof(argv[2]), {argv + 3, argv + argc});
    if (mode == "memory" && argc == 5)
        return Memory(std::stof(argv[2]), std::atoi(argv[3]), argv[4]);
    if (mode == "png")
        return Png(argv[2]);
    if (mode == "compare")
        return CompareList(argv[2]);
    std::fputs("usage: bench_render drawing|time|memory|png|compare ...\n", stderr);
    return 2;
}
