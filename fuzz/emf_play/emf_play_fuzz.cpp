// Decodes and plays arbitrary bytes as a metafile onto a small raster
// context, also through enumeration and into a metafile context.
#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Plays each record into the context passed through data, not the one the enumeration supplies.
// Returning 1 keeps the enumeration going.
int PlayAll(HDC, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data) {
    PlayEnhMetaFileRecord(reinterpret_cast<HDC>(data), table, record, static_cast<UINT>(handles));
    return 1;
}

struct Target {
    Target() {
        // Qt reads this variable when its application object starts, so it is set before any font
        // setup. The final 0 keeps a value already in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        orvella::gdi::EnsureFontSupport();
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 64;
        // A positive height makes the rows run bottom-up.
        info.bmiHeader.biHeight = 48;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        SelectObject(dc, CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    HDC dc;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused by later ones.
    static Target target;
    HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(size), data);
    if (!emf)
        return 0;
    RECT r{0, 0, 64, 48};
    PlayEnhMetaFile(target.dc, emf, &r);
    EnumEnhMetaFile(target.dc, emf, PlayAll, target.dc, &r);
    // Without a file name the metafile is recorded in memory.
    HDC meta = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    PlayEnhMetaFile(meta, emf, &r);
    // Closing ends the recording context and yields a metafile that needs its own delete.
    HENHMETAFILE copy = CloseEnhMetaFile(meta);
    if (copy) {
        PlayEnhMetaFile(target.dc, copy, &r);
        DeleteEnhMetaFile(copy);
    }
    DeleteEnhMetaFile(emf);
    return 0;
}
