// The offscreen platform with a screen 1024 pixels wide, no printer, and
// the program's application object, for every test of this program. The
// program runs from a private folder, where the application object keeps
// its settings and work folder.
#include "tests/gui/viewer_window/viewer_window.h"
#include "tests/support/private_program_folder.h"

#include <QApplication>
#include <cstdlib>

namespace {
CPellixApp* g_app = nullptr;
} // namespace

namespace orvella::test {

CPellixApp& TestApp() {
    return *g_app;
}

} // namespace orvella::test

int main(int argc, char** argv) {
    if (int code = orvella::test::RunFromPrivateProgramFolder(argv); code >= 0)
        return code;
    ::testing::InitGoogleTest(&argc, argv);
    orvella::test::TempRoot root;
    const std::string screen = root / "screen.json";
    orvella::test::WriteFile(screen, R"({"screens": [{"name": "test", "x": 0, "y": 0,
        "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    // No print server answers, so there is no default printer.
    setenv("CUPS_SERVER", (root / "no-cups.sock").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    setenv("LC_ALL", "C", 1);
    QApplication qt(argc, argv);
    CPellixApp app;
    g_app = &app;
    return RUN_ALL_TESTS();
}
