// Pages are drawn and rendered in this process: fonts need a GUI
// application, on the offscreen platform.
#include "platform/gdi/font_match.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!orvella::gdi::EnsureFontSupport())
        return 1;
    return RUN_ALL_TESTS();
}
