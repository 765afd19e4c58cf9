/*
 * Carries the viewer from start to exit. The constructor settles the language module and the
 * settings paths, on which everything later relies; InitInstance then turns away a second copy,
 * takes in the spooled pages, opens the document and shows the window. In auto-save mode the
 * window stays hidden and an export starts if option.ini names an output file.
 */
#include "viewer/core/pellix_app.h"

#include "framework/app/command_line_info.h"
#include "framework/app/doc_template.h"
#include "platform/gdiplus/startup.h"
#include "platform/kernel/last_error.h"
#include "platform/profile/profile.h"
#include "platform/user/message_box.h"
#include "platform/user/window_registry.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/program_folder.h"
#include "viewer/core/settings_location.h"
#include "viewer/frame/main_frame.h"
#include "viewer/frame/viewer_template.h"
#include "viewer/res/strings.h"
#include "viewer/spool/print_jobs.h"
#include "viewer/spool/work_files.h"
#include "viewer/view/sheet_layout.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {
const char kPrinterName[] = "Orvella";
} // namespace

CPellixApp::CPellixApp()
    : m_nGlobalEnhMetaAry(std::make_unique<std::vector<PageEntry>>()),
      m_nGlobalEMFFileNameArray(std::make_unique<std::vector<std::string>>()) {
    RegisterViewerStrings();
    LoadCorrectLanguageModule();
    SettingsLocation location = LocateSettingsFile(GetProgramFolder());
    // IsAutoSaveMode and the profile calls below read this global, so it must be filled before any
    // of them runs.
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s",
                  location.optionIniPath.c_str());
    m_strWorkFolder = location.workFolder;
}

// The page entries' metafiles were closed by ExitInstance.
CPellixApp::~CPellixApp() {
    // The token stays 0 when InitApplication never ran, and then there is nothing to shut down.
    if (m_gdiplusToken)
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

// The graphics layer needs the Qt application for its fonts, so it starts
// here rather than before the application object.
BOOL CPellixApp::InitApplication() {
    Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) == Gdiplus::Ok;
}

BOOL CPellixApp::InitInstance() {
    LOG_POSITION();
    DeleteDebugLog();
    // The constructor's call came before the log was deleted; this one reuses the loaded module
    // and logs the title into the new log.
    LoadCorrectLanguageModule();
    // Does not return in a second copy, so the intake below runs in the first copy alone.
    CheckPreviousInstance();

    LoadSpooledPages(TRUE);
    // This only queues the quit: the rest of InitInstance still runs, and the program ends once
    // the message loop takes the message.
    if (m_nGlobalEMFFileNameArray->empty() && m_nGlobalEnhMetaAry->empty())
        PostQuitMessage(0);

    SetRegistryKey("Orvella");
    m_pDocTemplate = CreateViewerTemplate(*this);
    AddDocTemplate(m_pDocTemplate.get());

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) {
        LOG_POSITION();
        return FALSE;
    }

    if (!IsAutoSaveMode()) {
        m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
        m_pMainWnd->UpdateWindow();
        if (m_bHeadless)
            std::fprintf(stderr,
                         "Orvella: no display is reachable, so the window is not shown "
                         "(set DISPLAY or WAYLAND_DISPLAY). The pages are in %s\n",
                         m_strWorkFolder.c_str());
    }

    SetPrinterOrientation(IsLandscapeSheet(1, m_bLandscapePages));
    ReadPaperFromPrinter();

    const bool autoSave = IsAutoSaveMode();
    // Writes the mode back as 1 or 0, so a missing key appears as 0 and a value such as 5 becomes
    // 1.
    WritePrivateProfileStringA("AutoSave", "IsAutoSave", autoSave ? "1" : "0", g_szOptionIniPath);
    if (autoSave) {
        m_pMainWnd->ShowWindow(SW_HIDE);
        m_pMainWnd->UpdateWindow();
        // A Linux path may be longer than MAX_PATH; a cut one would name another file.
        char outputFile[PATH_MAX] = {};
        GetPrivateProfileStringA("AutoSave", "OutputFile", "", outputFile, sizeof outputFile,
                                 g_szOptionIniPath);
        if (outputFile[0])
            StartExport(outputFile);
        // Creates the key with an empty value when it was missing, ready to be filled in.
        WritePrivateProfileStringA("AutoSave", "OutputFile", outputFile, g_szOptionIniPath);
    }
    LOG_POSITION();
    return TRUE;
}

int CPellixApp::ExitInstance() {
    LOG_POSITION();
    DeletePrinterJobs(kPrinterName);
    ClearPageEntries();
    DeleteFiles(m_strWorkFolder, "*.*");
    StopExportThread();
    LOG_POSITION();
    return CWinApp::ExitInstance();
}

void CPellixApp::StopExportThread() {
    // Gives the export 2 s to notice the flag before its children are ended. The handle is passed
    // by reference and nulled, so a repeated call does nothing.
    StopWorkerThread(m_hExportThread, m_exportControl, 2000);
}
