// The viewer's application object.
#pragma once

#include "framework/app/win_app.h"
#include "viewer/core/worker_stop.h"
#include "viewer/spool/page_entry.h"
#include "viewer/view/printer_settings.h"

#include <memory>
#include <string>
#include <vector>

// The message a second start sends to the running copy's main window.
inline constexpr UINT WM_ACTIVATE_INSTANCE = 0x0400 + 100;

class CDocTemplate;

class CPellixApp : public CWinApp {
  public:
    CPellixApp();
    ~CPellixApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    int ExitInstance() override;

    BOOL LoadCorrectLanguageModule();
    BOOL CheckPreviousInstance();
    void StopExportThread();

    // ---- The page list (viewer/spool/page_list.cpp) ----
    // The page intake: a fresh start at start-up, append when a second copy
    // hands over a new job.
    void LoadSpooledPages(BOOL freshStart);
    // Entries for the file names [first, last); returns the page count.
    int LoadPageEntries(int first, int last);
    void ClearPageEntries();
    // Page editing: an index outside the list changes nothing; inserting at
    // the page count appends.
    void RemovePage(int index);
    void InsertBlankPage(int index);
    // Recomputes m_bLandscapePages; TRUE when it changed and the view was
    // told to lay its sheets out again.
    BOOL UpdateLandscapePages();

    // The sheet follows the default printer's paper.
    void SetPrinterOrientation(BOOL landscape);
    void ReadPaperFromPrinter();

    // Exports every page to the file on the export thread.
    void StartExport(const char* outputPath);

    std::unique_ptr<std::vector<PageEntry>> m_nGlobalEnhMetaAry;
    std::unique_ptr<std::vector<std::string>> m_nGlobalEMFFileNameArray;
    int m_nPaperWidth = 2100;
    int m_nPaperHeight = 2970;
    std::string m_strFormName;
    std::string m_strOutputFile;
    std::string m_strWorkFolder;
    BOOL m_bLandscapePages = FALSE;
    HMODULE m_hLanguageModule = nullptr;
    HANDLE m_hExportThread = nullptr;
    // How a running export is asked to stop and its children ended.
    WorkerControl m_exportControl;

    // ---- The sheet's printer side (viewer/view/printer_settings.*) ----
    // The Print Setup command (57606): the dialog, then ReadPaperFromPrinter.
    void OnFilePrintSetup();
    // The default-printer settings; they keep the sheet members above.
    CPrinterSettings m_printerSettings{m_nPaperWidth, m_nPaperHeight, m_strFormName};

  private:
    // The 2-D graphics layer's start token; it is shut down with the object.
    ULONG_PTR m_gdiplusToken = 0;
    std::string m_strLocalizedTitle;
    std::unique_ptr<CDocTemplate> m_pDocTemplate;
};

// The running program's application object.
inline CPellixApp* GetPellixApp() {
    return static_cast<CPellixApp*>(AfxGetApp());
}
