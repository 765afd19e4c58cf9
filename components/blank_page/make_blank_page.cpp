// Records the blank page: one empty A4 portrait page, its frame in
// hundredths of a millimetre.
#include "platform/gdi/metafile.h"
#include "platform/gdi/recorder.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.emf>\n", argv[0]);
        return 2;
    }
    const RECT a4{0, 0, 21000, 29700};
    HDC page =
        orvella::gdi::CreateEnhMetaFileWithTitle(nullptr, argv[1], &a4, "Orvella", "Blank page");
    HENHMETAFILE recorded = page ? CloseEnhMetaFile(page) : nullptr;
    if (!recorded) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    DeleteEnhMetaFile(recorded);
    return 0;
}
