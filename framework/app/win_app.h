// The application object: InitInstance before the message loop, ExitInstance
// after it (also when InitInstance fails), as the viewer's start-up expects.
#pragma once

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

class CWnd;
class CDocTemplate;
struct CCommandLineInfo;

class CWinApp {
  public:
    explicit CWinApp(const char* appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop; returns the code given to PostQuitMessage.
    virtual int Run();

    void SetRegistryKey(const char* key);
    void AddDocTemplate(CDocTemplate* docTemplate);
    void ParseCommandLine(CCommandLineInfo& info) const;
    BOOL ProcessShellCommand(const CCommandLineInfo& info);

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

// The program's entry: makes the Qt application, runs InitInstance, the
// message loop and ExitInstance, and returns the process's exit code.
int AfxWinMain(int argc, char** argv);
