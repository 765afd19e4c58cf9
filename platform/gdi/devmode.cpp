/*
 * Works out paper size and resolution by starting from defaults and letting the device mode's
 * usable fields override them in turn.
 */
#include "platform/gdi/devmode.h"

#include <utility>

namespace orvella {

PaperGeometry PaperFromDevMode(const DEVMODEA* dm) {
    PaperGeometry paper{2100, 2970, 600, 600};
    if (!dm)
        return paper;
    if (dm->dmPaperSize == DMPAPER_LETTER)
        paper = {2159, 2794, paper.dpiX, paper.dpiY};
    if ((dm->dmFields & DM_PAPERWIDTH) && dm->dmPaperWidth > 0)
        paper.widthTenthMm = dm->dmPaperWidth;
    if ((dm->dmFields & DM_PAPERLENGTH) && dm->dmPaperLength > 0)
        paper.heightTenthMm = dm->dmPaperLength;
    if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
        paper.dpiX = paper.dpiY = dm->dmPrintQuality;
    // This follows the print quality, which sets both axes, so a separate vertical resolution
    // wins.
    if ((dm->dmFields & DM_YRESOLUTION) && dm->dmYResolution > 0)
        paper.dpiY = dm->dmYResolution;
    // The swap comes last to turn whichever size won: Letter becomes 2794 by 2159.
    if ((dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(paper.widthTenthMm, paper.heightTenthMm);
    return paper;
}

} // namespace orvella
