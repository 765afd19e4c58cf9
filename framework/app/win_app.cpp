/*
 * Runs the life of the program around the application object that its constructor records in
 * g_app. AfxWinMain needs that object to exist already; it fills in the arguments, settles whether
 * there is a display, creates the Qt application, and then goes through InitApplication,
 * InitInstance, Run and ExitInstance before the documents are closed. The exit code travels in
 * m_nExitCode from the loop to ExitInstance. Stop signals join the same path through a pipe that
 * the loop watches.
 */
#include "framework/app/win_app.h"

#include "framework/app/command_line_info.h"
#include "framework/app/display_probe.h"
#include "framework/app/doc_template.h"
#include "framework/app/gui_message_box.h"
#include "framework/res/standard_ids.h"
#include "framework/window/frame_wnd.h"
#include "platform/user/window_registry.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

CWinApp* g_app = nullptr;
int g_signalPipe[2] = {-1, -1};

void OnStopSignal(int) {
    char byte = 1;
    // Only async-signal-safe work here; the loop reads the pipe.
    ssize_t ignored = write(g_signalPipe[1], &byte, 1);
    (void)ignored;
}

// SIGTERM and SIGINT end the program through its normal exit, so the
// clean-up of ExitInstance runs as when the user closes the window.
void RouteStopSignalsToQuit(QObject* parent) {
    // Non-blocking at both ends: a full pipe cannot stall the signal handler, and the draining
    // read below ends when the pipe is empty instead of hanging the loop. If no pipe can be made,
    // the signals keep the handling they had.
    if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        PostQuitMessage(0);
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

// The name is kept as a pointer, so the caller's string must outlive this object.
CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    g_app = this;
    AddCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

bool AfxCanShowDialogs() {
    return !g_app || !g_app->m_bHeadless;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return m_nExitCode;
}

int CWinApp::Run() {
    // A quit a dialog's loop took during start-up still ends the program.
    if (orvella::TakeQuitRequest(&m_nExitCode))
        return m_nExitCode;
    QMetaObject::Connection idle;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                [this] { OnIdle(0); });
    m_nExitCode = QCoreApplication::exec();
    orvella::TakeQuitRequest(nullptr);
    QObject::disconnect(idle);
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        frame->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::CloseAllDocuments() {
    if (m_pDocTemplate)
        m_pDocTemplate->CloseAllDocuments();
    // A frame this pointed to is gone with the template's document, so AfxGetMainWnd must not hand
    // it out any more.
    m_pMainWnd = nullptr;
}

void CWinApp::SetRegistryKey(const char* key) {
    m_strRegistryKey = key ? key : "";
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    m_pDocTemplate = docTemplate;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
    for (const std::string& argument : m_arguments) {
        // The first non-empty argument without a leading dash wins: "-x a.txt b.txt" opens a.txt,
        // since the name is no longer empty when b.txt comes up.
        if (info.m_strFileName.empty() && !argument.empty() && argument[0] != '-') {
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
            info.m_strFileName = argument;
        }
    }
}

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo& info) {
    if (!m_pDocTemplate)
        return FALSE;
    const std::string path =
        info.m_nShellCommand == CCommandLineInfo::FileOpen ? info.m_strFileName : std::string();
    m_pMainWnd = m_pDocTemplate->OpenDocumentFile(path);
    return m_pMainWnd != nullptr;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    for (int i = 1; i < argc; ++i)
        app->m_arguments.emplace_back(argv[i]);

    // Settled before the QApplication is constructed, because that is when Qt picks its platform
    // plugin. A platform named in the environment skips the display probe.
    if (!std::getenv("QT_QPA_PLATFORM") && !IsDisplayReachable()) {
        // Auto-save runs on servers: draw off-screen rather than abort.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app->m_bHeadless = true;
    } else if (const char* platform = std::getenv("QT_QPA_PLATFORM")) {
        app->m_bHeadless =
            std::string(platform) == "offscreen" || std::string(platform) == "minimal";
    }

    QApplication qtApp(argc, argv);
    // Otherwise Qt would end the loop by itself when the last visible window closes, without a
    // code from PostQuitMessage.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!app->m_bHeadless)
        InstallGuiMessageBox();
    RouteStopSignalsToQuit(&qtApp);

    int code;
    if (app->InitApplication() && app->InitInstance()) {
        app->Run();
        code = app->ExitInstance();
    } else {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        // Set before ExitInstance, whose default returns this field, so a failed start reports 1.
        app->m_nExitCode = 1;
        code = app->ExitInstance();
    }
    // Windows go while Qt still runs.
    app->CloseAllDocuments();
    return code;
}
