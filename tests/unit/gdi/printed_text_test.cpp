// Text drawn on a PDF page stays text in a font at every size, not images.
#include "platform/gdi/gdi.h"
#include "platform/process/run_capture.h"
#include "tests/support/temp_root.h"

#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kDpi = 1200;

std::string Tool(const std::vector<std::string>& argv) {
    std::string output;
    DWORD code = 1;
    if (!orvella::RunAndCapture(argv, 30000, &output, &code) || code != 0)
        return {};
    return output;
}

TEST(PrintedTextTest, WordsOnAPdfPageKeepTheirFont) {
    orvella::test::TempRoot root;
    const std::string pdf = root.path() + "/page.pdf";
    // Ordinary body text, a heading, and a poster-sized word: every one of
    // them is far above the sizes a glyph image cache would take.
    const struct {
        int points;
        const char* word;
    } words[] = {{14, "Quarterly"}, {40, "Heading"}, {100, "Poster"}};
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kDpi);
        HDC dc = orvella::gdi::CreateDCForPaintDevice(&writer, writer.width(), writer.height(),
                                                      kDpi, kDpi);
        ASSERT_NE(dc, nullptr);
        SetBkMode(dc, TRANSPARENT);
        int y = kDpi / 2;
        for (const auto& w : words) {
            LOGFONTA lf{};
            lf.lfHeight = -w.points * kDpi / 72;
            std::strcpy(lf.lfFaceName, "Arial");
            HFONT font = CreateFontIndirectA(&lf);
            HGDIOBJ old = SelectObject(dc, font);
            EXPECT_TRUE(TextOutA(dc, kDpi / 2, y, w.word, static_cast<int>(std::strlen(w.word))));
            SelectObject(dc, old);
            DeleteObject(font);
            y += -lf.lfHeight * 2;
        }
        EXPECT_TRUE(DeleteDC(dc));
    }
    const std::string text = Tool({"pdftotext", pdf, "-"});
    for (const auto& w : words)
        EXPECT_NE(text.find(w.word), std::string::npos) << w.points << " pt: " << text;
    // pdffonts prints two header lines, then one line per font.
    const std::string fonts = Tool({"pdffonts", pdf});
    EXPECT_GT(std::count(fonts.begin(), fonts.end(), '\n'), 2) << fonts;
}

} // namespace
