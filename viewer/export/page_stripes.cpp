#include "viewer/export/page_stripes.h"

#include "platform/dib/color_mapper.h"
#include "platform/dib/dib_encode.h"
#include "platform/gdi/bitblt.h"
#include "platform/gdi/dib_section.h"
#include "platform/gdi/emf_records.h"
#include "platform/gdi/font_match.h"
#include "platform/gdi/playback.h"
#include "platform/gdi/state.h"
#include "platform/kernel/last_error.h"
#include "viewer/export/bmp_layout.h"
#include "viewer/export/gdi_scope.h"
#include "viewer/export/grey_rows.h"
#include "viewer/export/stripe_threads.h"

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace orvella::raster {

namespace {

// Stripes start on multiples of this, so hatch and 8 x 8 pattern brushes,
// which repeat from the device origin, keep their phase across stripes.
constexpr int kStripeAlignment = 64;

// Encoded rows are written into the file in pieces of about this size, each
// still in the cache when the kernel copies it.
constexpr std::size_t kWriteBytes = std::size_t{256} << 10;

// Rows per stripe when a stripe may hold maxPixels.
int StripeRows(int width, int height, std::size_t maxPixels) {
    const std::size_t fit = maxPixels / static_cast<std::size_t>(width);
    if (fit >= static_cast<std::size_t>(height))
        return height;
    const int aligned = static_cast<int>(fit) / kStripeAlignment * kStripeAlignment;
    return std::max(aligned, kStripeAlignment);
}

int NoteFloodFill(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM found) {
    if (record->iType != EMR_EXTFLOODFILL)
        return 1;
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// A flood fill spreads over what is drawn around its start, which a stripe
// played alone does not hold: such a page is drawn in one piece when one
// bitmap may hold it.
std::size_t StripePixels(HENHMETAFILE hemf, const MappedPixels& pixels, std::size_t most) {
    const std::size_t whole =
        static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    if (whole <= most || whole > dib::kDefaultMaxPixels)
        return most;
    bool found = false;
    EnumEnhMetaFile(nullptr, hemf, NoteFloodFill, &found, nullptr);
    return found ? whole : most;
}

// The page cut into stripes of equal height, the last one shorter.
struct Cut {
    int height = 0;
    int stripeRows = 0;
    int Count() const { return (height + stripeRows - 1) / stripeRows; }
    int Top(int stripe) const { return stripe * stripeRows; }
    int Rows(int stripe) const { return std::min(stripeRows, height - Top(stripe)); }
};

BITMAPINFO TopDownInfo(int width, int rows, int bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// White, then the part of the page whose row top lands on the section's
// row 0, in a fresh context: no state of an earlier stripe carries over.
bool DrawStripe(HDC reference, HBITMAP section, HENHMETAFILE hemf, const MappedPixels& pixels,
                int top, int rows) {
    ScopedDc dc(CreateCompatibleDC(reference));
    if (!dc)
        return false;
    ScopedSelection selected(dc.get(), section);
    if (!selected)
        return false;
    SetStretchBltMode(dc.get(), COLORONCOLOR);
    PatBlt(dc.get(), 0, 0, pixels.width, rows, WHITENESS);
    RECT placed{0, -top, pixels.width, pixels.height - top};
    PlayEnhMetaFile(dc.get(), hemf, &placed);
    GdiFlush();
    return true;
}

// The file offset of the rows of page rows [top, top + rows): the file
// holds the bottom row first.
DWORD FileRowsOffset(const MappedPixels& pixels, int top, int rows) {
    const auto first = static_cast<std::size_t>(pixels.height - top - rows);
    return static_cast<DWORD>(pixels.offset + first * pixels.stride);
}

void TurnRowsOver(BYTE* rows, int count, std::size_t stride) {
    std::vector<BYTE> spare(stride);
    for (int y = 0, other = count - 1; y < other; ++y, --other) {
        BYTE* a = rows + static_cast<std::size_t>(y) * stride;
        BYTE* b = rows + static_cast<std::size_t>(other) * stride;
        std::memcpy(spare.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, spare.data(), stride);
    }
}

struct Page {
    HDC reference;
    HENHMETAFILE hemf;
    const MappedPixels& pixels;
    bool grey;
    Cut cut;
};

// Each stripe on a section of its own over the file's rows.
class DirectWorker : public StripeWorker {
  public:
    explicit DirectWorker(const Page& page) : m_page(page) {}

    bool Draw(int stripe) override {
        const MappedPixels& pixels = m_page.pixels;
        const int top = m_page.cut.Top(stripe), rows = m_page.cut.Rows(stripe);
        BITMAPINFO info = TopDownInfo(pixels.width, rows, pixels.bits);
        void* bits = nullptr;
        ScopedBitmap section(CreateDIBSection(m_page.reference, &info, DIB_RGB_COLORS, &bits,
                                              pixels.mapping, FileRowsOffset(pixels, top, rows)));
        if (!section ||
            !DrawStripe(m_page.reference, section.get(), m_page.hemf, pixels, top, rows))
            return false;
        if (m_page.grey)
            GreyRows(static_cast<BYTE*>(bits), pixels.width, rows, pixels.stride, pixels.bits);
        TurnRowsOver(static_cast<BYTE*>(bits), rows, pixels.stride);
        return true;
    }

  private:
    const Page& m_page;
};

// The reduction of 32-bit bands to the file's table; 1 and 4 bits use the
// standard tables, which are the file's.
const dib::ColorMapper* MapperFor(int bits) {
    static const dib::ColorMapper grey(MappedBmpColors(8));
    return bits == 8 ? &grey : nullptr;
}

// A 32-bit band of width x rows pixels in memory, and room for a piece of
// it encoded at the file's depth.
struct Band {
    int width = 0;
    int rows = 0;
    ScopedBitmap section;
    void* bits = nullptr;
    std::vector<BYTE> encoded;
};

// All of bytes at offset of the file, however the kernel splits the write.
bool WriteAt(int fd, const BYTE* bytes, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                SetLastError(ERROR_DISK_FULL);
            else
                SetLastErrorFromErrno();
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Bands kept from page to page, as many as may be in flight, so that the
// pages of a document take neither fresh memory nor its zeroing each time.
// Only bands of the size last asked for are kept.
class SpareBands {
  public:
    Band Take(HDC reference, int width, int rows) {
        {
            std::lock_guard lock(m_mutex);
            if (width != m_width || rows != m_rows) {
                m_spare.clear();
                m_width = width;
                m_rows = rows;
            }
            if (!m_spare.empty()) {
                Band band = std::move(m_spare.back());
                m_spare.pop_back();
                return band;
            }
        }
        Band band{width, rows, nullptr, nullptr, {}};
        BITMAPINFO info = TopDownInfo(width, rows, 32);
        band.section.reset(
            CreateDIBSection(reference, &info, DIB_RGB_COLORS, &band.bits, nullptr, 0));
        return band;
    }
    void Give(Band band, std::size_t most) {
        std::lock_guard lock(m_mutex);
        if (band.section && band.width == m_width && band.rows == m_rows && m_spare.size() < most)
            m_spare.push_back(std::move(band));
    }

  private:
    std::mutex m_mutex;
    std::vector<Band> m_spare;
    int m_width = 0;
    int m_rows = 0;
};

SpareBands& Spares() {
    static SpareBands* spares = new SpareBands; // its bands are handed out until exit
    return *spares;
}

// One band, reused for each stripe this worker draws.
class BandWorker : public StripeWorker {
  public:
    BandWorker(const Page& page, std::size_t mostKept)
        : m_page(page), m_mostKept(mostKept),
          m_band(Spares().Take(page.reference, page.pixels.width, page.cut.stripeRows)),
          m_pieceRows(static_cast<int>(
              std::clamp<std::size_t>(kWriteBytes / page.pixels.stride, 1,
                                      static_cast<std::size_t>(page.cut.stripeRows)))) {
        m_target.bitCount = page.pixels.bits;
        m_target.mapper = MapperFor(page.pixels.bits);
        m_band.encoded.resize(static_cast<std::size_t>(m_pieceRows) * page.pixels.stride);
    }
    ~BandWorker() override { Spares().Give(std::move(m_band), m_mostKept); }
    BandWorker(const BandWorker&) = delete;
    BandWorker& operator=(const BandWorker&) = delete;
    bool Ready() const { return m_band.section != nullptr; }

    bool Draw(int stripe) override {
        const MappedPixels& pixels = m_page.pixels;
        const int top = m_page.cut.Top(stripe), rows = m_page.cut.Rows(stripe);
        const int band = m_page.cut.stripeRows;
        const std::size_t bandStride = static_cast<std::size_t>(pixels.width) * 4;
        if (!DrawStripe(m_page.reference, m_band.section.get(), m_page.hemf, pixels, top, rows))
            return false;
        if (m_page.grey)
            GreyRows(static_cast<BYTE*>(m_band.bits), pixels.width, rows, bandStride, 32);
        const QImage picture(static_cast<const uchar*>(m_band.bits), pixels.width, band,
                             static_cast<qsizetype>(bandStride), QImage::Format_RGB32);
        // The band's used rows, counted from its bottom, land bottom first
        // at the file rows of page rows [top, top + rows).
        const off_t start = FileRowsOffset(pixels, top, rows);
        for (int done = 0; done < rows; done += m_pieceRows) {
            const int piece = std::min(m_pieceRows, rows - done);
            const std::size_t bytes = static_cast<std::size_t>(piece) * pixels.stride;
            if (!Encode(picture, band - rows + done, piece) ||
                !WriteAt(pixels.fd, m_band.encoded.data(), bytes,
                         start +
                             static_cast<off_t>(static_cast<std::size_t>(done) * pixels.stride)))
                return false;
        }
        return true;
    }

  private:
    // Band rows [first, first + count), counted from its bottom, into encoded.
    bool Encode(const QImage& picture, int first, int count) {
        return dib::EncodeDibRows(picture, m_target, first, count, m_band.encoded) == count;
    }

    const Page& m_page;
    std::size_t m_mostKept;
    Band m_band;
    int m_pieceRows;
    dib::EncodeTarget m_target;
};

int Threads(const Cut& cut, const StripeLimits& limits, int mostInFlight) {
    const int threads = limits.threads > 0 ? std::min(limits.threads, cut.Count())
                                           : StripeThreads(cut.Count(), mostInFlight);
    // Text on other threads needs the font layer set up on this one first.
    if (threads > 1)
        gdi::EnsureFontSupport();
    return threads;
}

} // namespace

bool DrawIntoMapping(HDC reference, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                     const StripeLimits& limits) {
    const std::size_t most =
        StripePixels(hemf, pixels, std::min(limits.sectionPixels, dib::kDefaultMaxPixels));
    const Page page{reference,
                    hemf,
                    pixels,
                    grey,
                    {pixels.height, StripeRows(pixels.width, pixels.height, most)}};
    return DrawStripesOnThreads(page.cut.Count(), Threads(page.cut, limits, 0),
                                [&page]() { return std::make_unique<DirectWorker>(page); });
}

bool DrawInBands(HDC reference, HENHMETAFILE hemf, const MappedPixels& pixels, bool grey,
                 const StripeLimits& limits) {
    const Page page{reference,
                    hemf,
                    pixels,
                    grey,
                    {pixels.height, StripeRows(pixels.width, pixels.height,
                                               StripePixels(hemf, pixels, limits.bandBytes / 4))}};
    const int inFlight = std::max(1, limits.bandsInFlight);
    return DrawStripesOnThreads(
        page.cut.Count(), std::min(inFlight, Threads(page.cut, limits, inFlight)),
        [&page, inFlight]() -> std::unique_ptr<StripeWorker> {
            auto worker = std::make_unique<BandWorker>(page, static_cast<std::size_t>(inFlight));
            if (!worker->Ready())
                return nullptr;
            return worker;
        });
}

} // namespace orvella::raster
