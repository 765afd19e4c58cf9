// The viewer's window in the test process: the application object, its
// template and frame made as start-up makes them, pages made by the
// metafile recorder, and helpers to drive menus, keys and dialogs.
#pragma once

#include "framework/app/doc_template.h"
#include "platform/user/message_box_recorder.h"
#include "tests/support/temp_root.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/main_frame.h"
#include "viewer/view/pellix_view.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace orvella::test {

// The program's application object, made once by the test's main.
CPellixApp& TestApp();

class ViewerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    CPellixApp& App() { return TestApp(); }
    const TempRoot& Root() const { return m_root; }
    CMainFrame* Frame() const { return m_frame; }
    CPellixView* View() const;
    QWidget* ViewWidget() const;

    // Pages of width x height pixels with a number on each; portrait A4 by default.
    void AddPages(int count, int width = 794, int height = 1123);
    // One such page with text in bold letters fontHeight pixels high, or
    // with 0 as large as the page's width lets them be.
    void AddPage(const std::string& text, int width = 794, int height = 1123, int fontHeight = 0);
    // The menu bar's item of a command, its state brought up to date as
    // before its popup opens.
    QAction* MenuItem(UINT id);
    // A key press where the user types: the view.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(const QString& text);
    // Runs the command as a menu choice would.
    void Run(UINT id);
    std::string PaneText(int pane) const;
    // Runs action while the next modal dialog is open; action gets it.
    static void WithNextDialog(std::function<void(QWidget*)> action);
    static void ProcessEvents();

    // Pages-per-sheet commands ask for the setup dialog without a printer.
    int m_setupDialogs = 0;
    std::unique_ptr<MessageBoxRecorder> m_boxes;

  private:
    TempRoot m_root;
    std::unique_ptr<CDocTemplate> m_template;
    CMainFrame* m_frame = nullptr;
};

} // namespace orvella::test
