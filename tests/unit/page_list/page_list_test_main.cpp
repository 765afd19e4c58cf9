// Fonts need a GUI application; the tests run on the offscreen platform.
#include "platform/gdi/font_match.h"
#include "viewer/res/strings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!orvella::gdi::EnsureFontSupport())
        return 1;
    RegisterViewerStrings();
    return RUN_ALL_TESTS();
}
