// Draws the sample document: a text page, a page of lines and shapes, a
// picture, and a landscape table, one EMF file each.
#include "platform/dib/bitmap_info.h"
#include "platform/gdi/gdi.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The recorder's reference is the 96-dpi screen: A4 is 794 x 1123 pixels.
const int kA4Width = 794;
const int kA4Height = 1123;

// A negative lfHeight asks for the height of the characters rather than of the cell. A face name
// too long for the field is cut and still terminated.
HFONT MakeFont(int height, LONG weight, const char* face) {
    LOGFONTA font{};
    font.lfHeight = -height;
    font.lfWeight = weight;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    return CreateFontIndirectA(&font);
}

void Text(HDC dc, int x, int y, const char* text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void TextPage(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    // The context's original font, selected again at the end so that the last font made here can
    // be deleted.
    HGDIOBJ old = SelectObject(dc, MakeFont(36, FW_BOLD, "Arial"));
    Text(dc, 80, 80, "Orvella sample document");
    // SelectObject returns the font it replaces, so the bold one is deleted once the context no
    // longer uses it. The other pages free their pens, brushes and fonts in the same way.
    DeleteObject(SelectObject(dc, MakeFont(15, FW_NORMAL, "Times New Roman")));
    const char* lines[] = {
        "This document was printed to the virtual printer Orvella.",
        "Each page became one metafile in the viewer's work folder.",
        "Page 2 holds lines and shapes, page 3 a picture, page 4 is landscape.",
        "Choose several pages per sheet, add a watermark, print or save as an image.",
    };
    int y = 160;
    // Four lines from 160 in steps of 28 leave y at 272, which puts the rule below the text at
    // 292.
    for (const char* line : lines) {
        Text(dc, 80, y, line);
        y += 28;
    }
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 64, 160));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 80, y + 20, nullptr);
    LineTo(dc, kA4Width - 80, y + 20);
    DeleteObject(SelectObject(dc, oldPen));
    DeleteObject(SelectObject(dc, old));
}

void ShapesPage(HDC dc) {
    // Eleven lines from y 80 to 480; the colour runs from blue (0, 0, 200) to red (200, 0, 0), so
    // each component stays within a byte.
    for (int i = 0; i <= 10; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(20 * i, 0, 200 - 20 * i));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 80, 80 + 40 * i, nullptr);
        LineTo(dc, kA4Width - 80, 80 + 40 * i);
        DeleteObject(SelectObject(dc, old));
    }
    HBRUSH yellow = CreateSolidBrush(RGB(250, 210, 40));
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 100, 560, 360, 760);
    HBRUSH teal = CreateSolidBrush(RGB(0, 150, 140));
    // oldBrush keeps the original; from here on each selection hands back the brush of the shape
    // just drawn, ready to delete.
    DeleteObject(SelectObject(dc, teal));
    Ellipse(dc, 420, 560, 700, 760);
    const POINT triangle[] = {{400, 820}, {600, 1040}, {200, 1040}};
    HBRUSH red = CreateSolidBrush(RGB(200, 40, 40));
    DeleteObject(SelectObject(dc, red));
    // Polygon closes the figure itself, so the first point is not repeated.
    Polygon(dc, triangle, 3);
    DeleteObject(SelectObject(dc, oldBrush));
}

void PicturePage(HDC dc) {
    const int w = 256, h = 192;
    // Rows of a 24-bit bitmap must fill a multiple of four bytes. 256 * 3 = 768 does, so there is
    // no padding here; a width that is not a multiple of four would need it.
    std::vector<BYTE> bits(static_cast<size_t>(w) * 3 * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &bits[(static_cast<size_t>(y) * w + x) * 3];
            // The values stay within a byte: at x 255 and y 191 they are 0, 253 and 223.
            p[0] = static_cast<BYTE>(255 - x);     // blue
            p[1] = static_cast<BYTE>(y * 255 / h); // green
            p[2] = static_cast<BYTE>((x + y) / 2); // red
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A positive height means the rows are stored bottom up, so y 0 is the lowest row of the
    // picture.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Drawn 634 wide and 634 * 192 / 256 = 475 high, which keeps the proportions. The
    // multiplication comes first because h / w alone would be 0 in integers.
    StretchDIBits(dc, 80, 120, kA4Width - 160, (kA4Width - 160) * h / w, 0, 0, w, h, bits.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, MakeFont(20, FW_BOLD, "Arial"));
    Text(dc, 80, 80, "A picture");
    DeleteObject(SelectObject(dc, old));
}

void LandscapePage(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, MakeFont(16, FW_NORMAL, "Courier New"));
    // The grid spans 100 to 1000 across and 100 to 580 down, within the 1123 x 794 pixels of
    // landscape A4.
    const int columns = 5, rows = 12, cellW = 180, cellH = 40, left = 100, top = 100;
    // Twelve rows need thirteen lines, hence <=; the columns below do the same.
    for (int r = 0; r <= rows; ++r) {
        MoveToEx(dc, left, top + r * cellH, nullptr);
        LineTo(dc, left + columns * cellW, top + r * cellH);
    }
    for (int c = 0; c <= columns; ++c) {
        MoveToEx(dc, left + c * cellW, top, nullptr);
        LineTo(dc, left + c * cellW, top + rows * cellH);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            std::string cell = "R" + std::to_string(r + 1) + " C" + std::to_string(c + 1);
            Text(dc, left + c * cellW + 10, top + r * cellH + 10, cell.c_str());
        }
    DeleteObject(SelectObject(dc, old));
}

bool WritePage(const std::string& path, bool landscape, void (*draw)(HDC)) {
    // Frames are in hundredths of a millimetre.
    RECT frame = landscape ? RECT{0, 0, 29700, 21000} : RECT{0, 0, 21000, 29700};
    HDC dc = orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, path.c_str(), &frame, "Orvella",
                                                      "Sample");
    if (!dc)
        return false;
    draw(dc);
    HENHMETAFILE page = CloseEnhMetaFile(dc);
    // Deleting releases only the handle; the file on disk stays. The page counts as written only
    // if closing and releasing both succeed.
    return page && DeleteEnhMetaFile(page);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The order sets the file numbers, page-1.emf to page-4.emf, and the text page refers to the
    // others by these numbers. The first failure ends the run and keeps the pages already written.
    struct Page {
        bool landscape;
        void (*draw)(HDC);
    } pages[] = {
        {false, TextPage}, {false, ShapesPage}, {false, PicturePage}, {true, LandscapePage}};
    int number = 1;
    for (const Page& page : pages) {
        std::string path = folder + "/page-" + std::to_string(number++) + ".emf";
        if (!WritePage(path, page.landscape, page.draw)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
