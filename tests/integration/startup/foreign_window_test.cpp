// Any top-level window whose title holds the program's title gets the
// hand-over message of a second start, not only the viewer's own, also when
// it appears a while after the start.
#include "platform/kernel/handles.h"
#include "platform/sync/named_mutex.h"
#include "platform/user/window_registry.h"
#include "tests/support/viewer_install.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

using orvella::test::ViewerInstall;

namespace {

TEST(SingleInstance, ForeignWindowWithTheTitleReceivesTheHandOver) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    ViewerInstall viewer;
    viewer.SetLogSwitch("Yes");
    // Held here, so the start below is a second copy whatever else runs.
    orvella::UniqueHandle mutex(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
    std::vector<UINT> received;
    HWND folder = nullptr, other = nullptr;
    auto second = viewer.Start();
    // Registered only after the second copy has looked and found none, as by
    // a first copy still taking its own job in: the hand-over waits for it.
    auto registerWindows = [&] {
        folder = orvella::RegisterTopLevelWindow(
            "C:\\Documents\\Orvella", [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
                received.push_back(message);
                return 0;
            });
        other = orvella::RegisterTopLevelWindow("Notes - orvella",
                                                [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
                                                    received.push_back(message + 1);
                                                    return 0;
                                                });
    };
    bool looked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!looked && viewer.ReadLog().find("CheckPreviousInstance: ") != std::string::npos) {
            looked = true;
            QTimer::singleShot(600, &app, registerWindows);
        }
        if (!second->Running())
            app.quit();
    });
    poll.start(10);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);
    app.exec();

    ASSERT_NE(folder, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(second->Wait(std::chrono::milliseconds(0)), 0);
    // The match is case-sensitive: only the first window's title holds "Orvella".
    EXPECT_EQ(received, std::vector<UINT>{0x0400 + 100});
    DestroyWindow(folder);
    DestroyWindow(other);
}

} // namespace
