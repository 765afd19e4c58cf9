/*
 * Checks window calls aimed at a window that belongs to another process. StartHelper runs
 * orvella_window_helper, which reports its window handle on its first output line; the tests then
 * send or post messages to that handle and compare the results with the helper's answers, exit
 * code or flag file. Helpers end by WM_QUIT, by Kill or inside a handler, and PipedChild kills one
 * still running at the end of a test.
 */
#include "platform/kernel/last_error.h"
#include "platform/user/window_registry.h"
#include "tests/support/temp_root.h"
#include "tests/unit/sync/piped_child.h"
#include "tests/unit/user/window_helper.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using orvella::test::PipedChild;

struct Helper {
    std::unique_ptr<PipedChild> process;
    HWND hwnd = nullptr;
};

// Reads a line such as "hwnd 65537" and takes the digits after the 5-character prefix. Without
// them hwnd stays null, which the tests assert on. Waiting for the line ensures that the window is
// registered before it is used.
Helper StartHelper(const std::string& title, const std::string& flag = "/dev/null") {
    Helper helper;
    helper.process =
        std::make_unique<PipedChild>(ORVELLA_WINDOW_HELPER, std::vector<std::string>{title, flag});
    std::string line = helper.process->ReadLine();
    EXPECT_EQ(line.rfind("hwnd ", 0), 0u) << line;
    if (line.size() > 5)
        helper.hwnd = reinterpret_cast<HWND>(std::stoull(line.substr(5)));
    return helper;
}

BOOL CollectWindow(HWND hwnd, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(hwnd);
    return TRUE;
}

bool Listed(HWND hwnd) {
    std::vector<HWND> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    return std::find(all.begin(), all.end(), hwnd) != all.end();
}

TEST(ForeignWindow, SendReturnsOnlyAfterTheForeignHandlerRan) {
    orvella::test::TempRoot root;
    std::string flag = root / "handled";
    Helper helper = StartHelper("Folder Orvella", flag);
    ASSERT_NE(helper.hwnd, nullptr);

    EXPECT_TRUE(Listed(helper.hwnd));
    EXPECT_TRUE(IsWindow(helper.hwnd));
    char title[64] = {};
    EXPECT_EQ(GetWindowTextA(helper.hwnd, title, sizeof title), 14);
    EXPECT_STREQ(title, "Folder Orvella");
    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(helper.hwnd, &pid), 0u);
    EXPECT_EQ(pid, static_cast<DWORD>(helper.process->pid()));

    // The handler sleeps 300 ms before it writes the flag file, so a send that returned early
    // would find no file.
    EXPECT_EQ(SendMessageA(helper.hwnd, orvella::test::kSlowMessage, 0, 0), 42);
    EXPECT_TRUE(std::filesystem::exists(flag));
    // Parameters are plain integers of full width, signed where Windows has them so.
    EXPECT_EQ(SendMessageA(helper.hwnd, orvella::test::kAddMessage, 0xFFFFFFFFFFFFull, -5),
              0xFFFFFFFFFFFFll - 5);
    EXPECT_FALSE(SetWindowTextA(helper.hwnd, "taken over"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // WM_QUIT's wParam becomes the event loop's exit code and thus the process's.
    EXPECT_TRUE(PostMessageA(helper.hwnd, WM_QUIT, 7, 0));
    EXPECT_EQ(helper.process->Wait(), 7);
    EXPECT_FALSE(IsWindow(helper.hwnd));
}

TEST(ForeignWindow, AWindowOfADeadProcessIsSkippedAndRemoved) {
    orvella::test::TempRoot root;
    Helper killed = StartHelper("Orvella - Orvella");
    Helper dying = StartHelper("Orvella - Orvella");
    ASSERT_TRUE(killed.hwnd && dying.hwnd);
    killed.process->Kill();
    EXPECT_FALSE(Listed(killed.hwnd));
    EXPECT_FALSE(IsWindow(killed.hwnd));
    EXPECT_EQ(SendMessageA(killed.hwnd, orvella::test::kAddMessage, 1, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    // A receiver that dies inside its handler answers its sender all the same.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SendMessageA(dying.hwnd, orvella::test::kDieMessage, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    // 9 is the code kDieMessage passes to _exit, so the process did end in its handler.
    EXPECT_EQ(dying.process->Wait(), 9);
    EXPECT_FALSE(Listed(dying.hwnd));

    // Nothing of either process stays in the session folder.
    for (const auto& entry : std::filesystem::directory_iterator(root / "session/window"))
        EXPECT_EQ(entry.path().filename().string()[0], '.') << entry.path();
}

TEST(ForeignWindow, ASendArrivesWhileTheReceiverIsInAModalLoop) {
    orvella::test::TempRoot root;
    Helper helper = StartHelper("modal");
    ASSERT_NE(helper.hwnd, nullptr);
    LRESULT modalResult = 0;
    // This send blocks until the nested loop ends, so it needs a thread of its own.
    std::thread opener(
        [&] { modalResult = SendMessageA(helper.hwnd, orvella::test::kModalMessage, 0, 0); });
    // The helper prints this after setting its loop pointer, so the end message below has a loop
    // to quit.
    EXPECT_EQ(helper.process->ReadLine(), "modal");
    EXPECT_EQ(SendMessageA(helper.hwnd, orvella::test::kEndModalMessage, 0, 0), 3);
    opener.join();
    EXPECT_EQ(modalResult, 2);
}

} // namespace
