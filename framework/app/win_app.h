// The application object: InitInstance before the message loop, ExitInstance
// after it (also when InitInstance fails), as the viewer's start-up expects.
#pragma once

#include "framework/cmd/cmd_target.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class CDocTemplate;
class QPrinter;
struct CCommandLineInfo;

// The last target of every command route.
class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Once per process, after the Qt application exists and before
    // InitInstance: the place for services the windows draw with.
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop; returns the code given to PostQuitMessage. Each
    // time the loop runs out of work it calls OnIdle.
    virtual int Run();
    // Brings the main frame's toolbar buttons up to date. Returns FALSE:
    // nothing is left for later idle calls.
    virtual BOOL OnIdle(LONG count);

    void SetRegistryKey(const char* key);
    void AddDocTemplate(CDocTemplate* docTemplate);
    void ParseCommandLine(CCommandLineInfo& info) const;
    BOOL ProcessShellCommand(const CCommandLineInfo& info);
    // Destroys the document template's frame and document.
    void CloseAllDocuments();
    // ID_APP_EXIT: closes the main window, which ends the message loop.
    void OnAppExit();

    // The program's printer settings, which every print dialog, print job
    // and print preview starts from: the first fills a printer from them
    // (FALSE when there is no printer; the job then starts from Qt's
    // default), the second takes what the print dialog chose. Unset, jobs
    // start from Qt's default printer.
    std::function<BOOL(QPrinter&)> m_pfnApplyPrinterSettings;
    std::function<void(const QPrinter&)> m_pfnTakePrinterSettings;

    const char* m_pszAppName = nullptr;
    std::string m_strRegistryKey;
    std::vector<std::string> m_arguments; // the command line without the program
    CWnd* m_pMainWnd = nullptr;
    // True when no display was reachable and windows are drawn off-screen.
    bool m_bHeadless = false;
    // What the message loop ended with; ExitInstance returns it by default.
    int m_nExitCode = 0;

  private:
    CDocTemplate* m_pDocTemplate = nullptr;
};

CWinApp* AfxGetApp();
// The application's main window, nullptr when there is none.
CWnd* AfxGetMainWnd();
// False while no display is reachable: nobody could answer a modal dialog,
// so dialogs end at once as if cancelled.
bool AfxCanShowDialogs();

// The program's entry: makes the Qt application, runs InitInstance, the
// message loop and ExitInstance, and returns the process's exit code.
int AfxWinMain(int argc, char** argv);
