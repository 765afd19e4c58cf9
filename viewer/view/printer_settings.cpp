/*
 * Keeps the application's paper size and form name in step with its default-printer settings. An
 * orientation goes into the settings first; ReadPaper then measures the paper in it and calls the
 * sheet hook if one is installed. Reading before setting would keep the sheet in the old
 * orientation.
 */
#include "viewer/view/printer_settings.h"

#include "viewer/core/pellix_app.h"
#include "viewer/core/settings_location.h"
#include "viewer/view/sheet_layout.h"

#include <QPrinter>
#include <utility>

namespace {

// A4 portrait, for a printer that reports no printable area.
constexpr int kA4Width = 2100;
constexpr int kA4Height = 2970;

} // namespace

// Only references are kept, so the three variables must outlive this object.
CPrinterSettings::CPrinterSettings(int& paperWidth, int& paperHeight, std::string& formName)
    : m_paperWidth(paperWidth), m_paperHeight(paperHeight), m_formName(formName) {}

void CPrinterSettings::SetOrientation(BOOL landscape) {
    // This call may refill the settings, orientation included, so the wanted orientation is
    // written after it.
    if (GetPrinterDeviceDefaults(m_defaults)) {
        m_defaults.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        return;
    }
    if (!IsAutoSaveMode())
        PrintSetup();
}

void CPrinterSettings::ReadPaper() {
    if (GetPrinterDeviceDefaults(m_defaults)) {
        const PrinterPaper paper = MeasurePrinterPaper(m_defaults);
        int width = paper.widthMM * 10;
        int height = paper.heightMM * 10;
        if (width == 0 || height == 0) {
            width = kA4Width;
            height = kA4Height;
        }
        const bool landscape = m_defaults.orientation == QPageLayout::Landscape;
        // Swaps only sides that contradict the orientation: the A4 fallback of 2100 by 2970
        // becomes 2970 by 2100 for landscape.
        if (landscape ? height > width : width > height)
            std::swap(width, height);
        m_paperWidth = width;
        m_paperHeight = height;
        m_formName = paper.formName;
    }
    if (m_pfnSheetChanged)
        m_pfnSheetChanged();
}

void CPrinterSettings::PrintSetup() {
    if (m_pfnPrintSetupDialog) {
        QPrinter printer(QPrinter::HighResolution);
        ApplyTo(printer);
        // A cancelled dialog leaves the settings as they were; the paper is read again either way.
        if (m_pfnPrintSetupDialog(printer))
            TakeFrom(printer);
    }
    ReadPaper();
}

void CPrinterSettings::FollowPagesPerSheet(int pagesPerSheet, BOOL landscapePages) {
    if (!IsPagesPerSheetMode(pagesPerSheet))
        return;
    SetOrientation(IsLandscapeSheet(pagesPerSheet, landscapePages));
    ReadPaper();
}

BOOL CPrinterSettings::ApplyTo(QPrinter& printer) {
    if (!GetPrinterDeviceDefaults(m_defaults))
        return FALSE;
    ApplyPrinterDefaults(m_defaults, printer);
    return TRUE;
}

void CPrinterSettings::TakeFrom(const QPrinter& printer) {
    TakePrinterDefaults(printer, m_defaults);
}

void CPellixApp::SetPrinterOrientation(BOOL landscape) {
    m_printerSettings.SetOrientation(landscape);
}

void CPellixApp::ReadPaperFromPrinter() {
    m_printerSettings.ReadPaper();
}

void CPellixApp::OnFilePrintSetup() {
    m_printerSettings.PrintSetup();
}
