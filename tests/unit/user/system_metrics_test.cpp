#include "platform/user/system_metrics.h"

#include <QCoreApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Without a GUI application (none, or only a core one) the answers are the
// virtual screen's and the default palette's, whatever display there is.
TEST(SystemMetrics, WithoutAGuiApplicationTheScreenIsVirtual) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    for (bool coreApp : {false, true}) {
        int argc = 1;
        char name[] = "unit_user";
        char* argv[] = {name, nullptr};
        std::optional<QCoreApplication> app;
        if (coreApp)
            app.emplace(argc, argv);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920) << coreApp;
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080) << coreApp;
        EXPECT_EQ(GetSystemMetrics(-1), 0);
        EXPECT_EQ(GetSystemMetrics(2), 0);
        EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), shadow);
        EXPECT_EQ(GetSysColor(0), 0u);
    }
    QColor dark = QPalette().color(QPalette::Dark);
    EXPECT_EQ(shadow, RGB(dark.red(), dark.green(), dark.blue()));
}

} // namespace
