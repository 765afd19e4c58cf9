// A second start of the program reaches this window: the new job's pages
// come after the ones shown and the window comes forward.
#include "platform/kernel/handles.h"
#include "platform/sync/named_mutex.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "tests/support/viewer_install.h"

#include <QApplication>
#include <QTest>

using namespace std::chrono_literals;

namespace orvella::test {
namespace {

using SecondStartTest = ViewerWindowTest;

TEST_F(SecondStartTest, BringsTheWindowForwardAndKeepsThePagesShown) {
    AddPages(2);
    View()->GoToSheet(1);
    QWidget other;
    other.show();
    other.activateWindow();
    ProcessEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);

    // Held here, so the start is a second copy however the counter stands.
    UniqueHandle mutex(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
    const std::string session = "ORVELLA_ROOT=" + Root().path();
    ViewerInstall viewer;
    auto second = viewer.Start({}, {session});
    for (int waited = 0; second->Running() && waited < 20000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(second->Wait(0ms), 0);

    EXPECT_EQ(QApplication::activeWindow(), Frame()->GetWidget());
    EXPECT_EQ(App().m_nGlobalEnhMetaAry->size(), 2u);
    EXPECT_EQ(View()->m_nCurrentSheet, 1);
    for (const MessageBoxCall& box : m_boxes->calls())
        EXPECT_EQ(box.text.find("Copyright"), std::string::npos) << box.text;
}

} // namespace
} // namespace orvella::test
