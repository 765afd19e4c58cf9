// Keeps the application's sheet (its size in tenths of a millimetre and its
// form name) in step with the default-printer settings, and asks the printer
// for the orientation each pages-per-sheet mode wants.
#pragma once

#include "viewer/view/printer_defaults.h"

#include <functional>
#include <string>

class QPrinter;

class CPrinterSettings {
  public:
    // The sheet members of the application, which this object keeps.
    CPrinterSettings(int& paperWidth, int& paperHeight, std::string& formName);
    CPrinterSettings(const CPrinterSettings&) = delete;
    CPrinterSettings& operator=(const CPrinterSettings&) = delete;

    // Writes the orientation into the settings; the printer itself is not
    // touched. With no printer the Print Setup command runs instead, except
    // in auto-save mode, where nothing happens.
    void SetOrientation(BOOL landscape);

    // The sheet takes the printer's printable area in the settings'
    // orientation and its form name; with no printer it keeps its size.
    // Either way the view is told afterwards.
    void ReadPaper();

    // The Print Setup command: the dialog on the settings, then ReadPaper.
    void PrintSetup();

    // What a pages-per-sheet command asks of the printer: the orientation of
    // its mode, then the paper in it. Values that are no mode do nothing.
    void FollowPagesPerSheet(int pagesPerSheet, BOOL landscapePages);

    // For the print dialog, print jobs and print preview: printer starts
    // from the settings (FALSE when there is no printer), and the choice
    // made in a dialog becomes the settings.
    BOOL ApplyTo(QPrinter& printer);
    void TakeFrom(const QPrinter& printer);

    const PrinterDefaults& defaults() const { return m_defaults; }

    // Installed by the window. The framework's print-setup dialog on a
    // printer set up from the settings; TRUE when the user chose OK.
    std::function<BOOL(QPrinter&)> m_pfnPrintSetupDialog;
    // The active view re-checks its selection and all views are redrawn.
    std::function<void()> m_pfnSheetChanged;

  private:
    int& m_paperWidth;
    int& m_paperHeight;
    std::string& m_formName;
    PrinterDefaults m_defaults;
};
