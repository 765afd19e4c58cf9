/*
 * Puts the shared application object into a known state, opens a real frame and view on it, and
 * drives them as a user would. SetUp clears what an earlier test left before the window is made;
 * TearDown closes the window before it frees the template. Pages are recorded as metafiles
 * straight into the application's array, so a view already shown has to be told of them
 * separately. Keys go to the view's widget and commands to the frame. An action for a modal dialog
 * must be queued before the command that opens it.
 */
#include "tests/gui/viewer_window/viewer_window.h"

#include "framework/app/command_line_info.h"
#include "framework/res/standard_ids.h"
#include "platform/gdi/gdi.h"
#include "viewer/core/settings_location.h"
#include "viewer/frame/viewer_template.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace orvella::test {

void ViewerWindowTest::SetUp() {
    // Set before the window is made, as the view reads its options then. The temporary root keeps
    // the tests away from the user's own option file.
    std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s",
                  (m_root / "option.ini").c_str());
    CPellixApp& app = App();
    app.m_strWorkFolder = m_root / "work";
    app.ClearPageEntries();
    app.m_nGlobalEMFFileNameArray->clear();
    // A4 in tenths of a millimetre.
    app.m_nPaperWidth = 2100;
    app.m_nPaperHeight = 2970;
    app.m_strFormName.clear();
    app.m_bLandscapePages = FALSE;
    m_boxes = std::make_unique<MessageBoxRecorder>(IDOK);
    m_template = CreateViewerTemplate(app);
    // Counts the request and answers as a cancelled dialog does, so nothing waits for a user.
    app.m_printerSettings.m_pfnPrintSetupDialog = [this](QPrinter&) {
        ++m_setupDialogs;
        return FALSE;
    };
    app.AddDocTemplate(m_template.get());
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    m_frame = static_cast<CMainFrame*>(app.m_pMainWnd);
    m_frame->ShowWindow(SW_SHOWNORMAL);
    // As start-up ends: the sheet follows the printer and the view is told.
    app.ReadPaperFromPrinter();
    ProcessEvents();
}

void ViewerWindowTest::TearDown() {
    App().CloseAllDocuments();
    // The application holds a plain pointer to the template, so it is cleared before the template
    // is freed.
    App().AddDocTemplate(nullptr);
    m_template.reset();
    App().ClearPageEntries();
    m_boxes.reset();
}

CPellixView* ViewerWindowTest::View() const {
    return static_cast<CPellixView*>(m_frame->GetActiveView());
}

QWidget* ViewerWindowTest::ViewWidget() const {
    return View()->GetClientWidget();
}

void ViewerWindowTest::AddPages(int count, int width, int height) {
    for (int i = 0; i < count; ++i)
        AddPage(std::to_string(i + 1), width, height);
}

void ViewerWindowTest::AddPage(const std::string& text, int width, int height, int fontHeight) {
    // The frame in hundredths of a millimetre at 96 pixels per inch.
    RECT frame{0, 0, width * 2540 / 96, height * 2540 / 96};
    // Without a file name the metafile is kept in memory.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // Bold capitals are about 0.7 of the letter height wide.
    const int letters = static_cast<int>(text.size());
    // One letter on the default page gets min(1123 / 4, 7940 / 14) = 280; ten letters get 7940 /
    // 77 = 103. The added 7 leaves a margin and keeps the divisor above zero for empty text.
    if (fontHeight <= 0)
        fontHeight = std::min(height / 4, width * 10 / (7 * letters + 7));
    HFONT font = CreateFontA(fontHeight, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(recorder, font);
    Rectangle(recorder, 10, 10, width - 10, height - 10);
    const int left = letters > 2 ? width / 12 : width / 3;
    TextOutA(recorder, left, height / 3, text.c_str(), letters);
    // A font must not be deleted while it is selected.
    SelectObject(recorder, old);
    DeleteObject(font);
    const std::string name =
        "page" + std::to_string(App().m_nGlobalEnhMetaAry->size() + 1) + ".emf";
    App().m_nGlobalEnhMetaAry->push_back({name, CloseEnhMetaFile(recorder), width, height});
}

QAction* ViewerWindowTest::MenuItem(UINT id) {
    auto* window = static_cast<QMainWindow*>(m_frame->GetWidget());
    for (QAction* title : window->menuBar()->actions()) {
        QMenu* popup = title->menu();
        if (!popup)
            continue;
        // Has the handlers bring checks and enabled states up to date before the item is read.
        // Items of nested menus are not searched.
        emit popup->aboutToShow();
        for (QAction* item : popup->actions())
            if (item->data().toUInt() == id && !item->isSeparator())
                return item;
    }
    return nullptr;
}

void ViewerWindowTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(ViewWidget(), static_cast<Qt::Key>(key), modifiers);
}

void ViewerWindowTest::Type(const QString& text) {
    QTest::keyClicks(ViewWidget(), text);
}

void ViewerWindowTest::Run(UINT id) {
    // Sent, not posted: the call returns after the command has run, including a modal dialog it
    // opens.
    m_frame->SendMessage(WM_COMMAND, id, 0);
}

std::string ViewerWindowTest::PaneText(int pane) const {
    return m_frame->m_wndStatusBar.GetPaneText(pane);
}

void ViewerWindowTest::WithNextDialog(std::function<void(QWidget*)> action) {
    // The timer fires in the next event loop to run, which is the dialog's own. The action is
    // copied, so it outlives this call.
    QTimer::singleShot(0, [action] {
        // Null when no modal dialog is open; the action then gets null. The guarded pointer also
        // turns null when the dialog is destroyed, so the later timer does not touch a dead
        // widget.
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        // A dialog a failed step leaves open must not hold the test.
        QTimer::singleShot(5000, [dialog] {
            if (dialog && dialog->isVisible())
                dialog->close();
        });
        action(dialog);
    });
}

void ViewerWindowTest::ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace orvella::test
