/*
 * Checks window calls inside one process, with a QCoreApplication whose event loop delivers posts
 * and sends from other threads. The fixture supplies a TempRoot and the application; tests
 * register windows with RegisterTopLevelWindow and drive them directly, through exec() or through
 * processEvents(). The last two tests cover quit requests, which can outlive the loop they end
 * until TakeQuitRequest removes them.
 */
#include "platform/kernel/last_error.h"
#include "platform/user/window_registry.h"
#include "tests/support/temp_root.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Members are built in this order and destroyed in reverse. QCoreApplication keeps references to
// argc and argv, so they must outlive it, and root goes last.
class LocalWindow : public ::testing::Test {
  protected:
    orvella::test::TempRoot root;
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

BOOL CollectWindow(HWND hwnd, LPARAM into) {
    reinterpret_cast<std::vector<HWND>*>(into)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

TEST_F(LocalWindow, HandlersRunOnTheRegisteringThread) {
    std::vector<std::thread::id> ranOn;
    HWND hwnd = orvella::RegisterTopLevelWindow(
        "Orvella - Orvella", [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            ranOn.push_back(std::this_thread::get_id());
            return message == WM_USER ? static_cast<LRESULT>(wParam) * 2 + lParam : 0;
        });
    ASSERT_NE(hwnd, nullptr);
    // On its own thread a send is a direct call, with no loop running.
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 5, 1), 11);
    ASSERT_EQ(ranOn.size(), 1u);
    // A post waits for the loop.
    EXPECT_TRUE(PostMessageA(hwnd, WM_APP, 0, 0));
    EXPECT_EQ(ranOn.size(), 1u);

    LRESULT fromWorker = 0;
    // The worker's send waits for exec() below to run the handler: 7 * 2 - 1 = 13. Its WM_QUIT
    // then ends that loop with 3, so the order of the two calls matters.
    std::thread worker([&] {
        fromWorker = SendMessageA(hwnd, WM_USER, 7, -1);
        PostMessageA(hwnd, WM_QUIT, 3, 0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 3);
    worker.join();
    EXPECT_EQ(fromWorker, 13);
    // The direct send, the WM_APP post and the worker's send make three; WM_QUIT does not reach
    // the handler.
    EXPECT_EQ(ranOn.size(), 3u);
    EXPECT_TRUE(std::all_of(ranOn.begin(), ranOn.end(),
                            [](std::thread::id id) { return id == std::this_thread::get_id(); }));
    EXPECT_TRUE(DestroyWindow(hwnd));
}

TEST_F(LocalWindow, TitlesFollowTheBufferRules) {
    HWND hwnd = orvella::RegisterTopLevelWindow(
        nullptr, [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
    ASSERT_NE(hwnd, nullptr);
    char text[16] = "x";
    EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(SetWindowTextA(hwnd, "Orvella - Orvella"));
    // The size counts the terminating zero: 16 leaves room for 15 of the title's 17 characters.
    struct Case {
        int size;
        int copied;
        const char* text;
    } cases[] = {{1, 0, ""}, {4, 3, "Orv"}, {16, 15, "Orvella - Orvel"}};
    for (const Case& c : cases) {
        char buffer[16] = {};
        EXPECT_EQ(GetWindowTextA(hwnd, buffer, c.size), c.copied);
        EXPECT_STREQ(buffer, c.text);
    }
    // Size 0 has no room even for the terminator, so it is an error rather than an empty title.
    EXPECT_EQ(GetWindowTextA(hwnd, text, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, &pid), static_cast<DWORD>(gettid()));
    EXPECT_EQ(pid, static_cast<DWORD>(getpid()));
    EXPECT_TRUE(DestroyWindow(hwnd));
}

TEST_F(LocalWindow, ADestroyedWindowIsGoneForEveryCall) {
    int calls = 0;
    HWND hwnd = orvella::RegisterTopLevelWindow("gone", [&](HWND, UINT, WPARAM, LPARAM) {
        ++calls;
        return LRESULT{1};
    });
    ASSERT_TRUE(IsWindow(hwnd));
    BOOL byOtherThread = TRUE;
    std::thread([&] { byOtherThread = DestroyWindow(hwnd); }).join();
    EXPECT_FALSE(byOtherThread);
    // The refused destroy left the window usable, so this post is accepted; it is still queued
    // when the window goes.
    EXPECT_TRUE(PostMessageA(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(DestroyWindow(hwnd));
    QCoreApplication::processEvents(); // the queued post finds no window
    EXPECT_EQ(calls, 0);

    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowTextA(hwnd, "again"));
    EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), 0u);
    EXPECT_TRUE(AllWindows().empty());
    EXPECT_FALSE(IsWindow(nullptr));

    // A thread's windows end with it.
    HWND ofThread = nullptr;
    std::thread([&] {
        ofThread = orvella::RegisterTopLevelWindow(
            "short-lived", [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
    }).join();
    ASSERT_NE(ofThread, nullptr);
    EXPECT_FALSE(IsWindow(ofThread));
}

TEST_F(LocalWindow, EnumWindowsSeesEveryWindowUntilTheCallbackStops) {
    auto proc = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; };
    std::vector<HWND> made;
    for (const char* title : {"one", "two", ""})
        made.push_back(orvella::RegisterTopLevelWindow(title, proc));
    std::vector<HWND> seen = AllWindows();
    // Sorted because the test does not rely on the order of enumeration.
    std::sort(made.begin(), made.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, made);

    int visits = 0;
    // Returning FALSE ends the walk after one of the three windows, and EnumWindows reports that
    // as FALSE.
    auto stopAtOnce = [](HWND, LPARAM count) {
        ++*reinterpret_cast<int*>(count);
        return FALSE;
    };
    EXPECT_FALSE(EnumWindows(stopAtOnce, reinterpret_cast<LPARAM>(&visits)));
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(EnumWindows(nullptr, 0));
    for (HWND hwnd : made)
        EXPECT_TRUE(DestroyWindow(hwnd));
}

TEST_F(LocalWindow, PostQuitMessageBeforeTheLoopEndsItWithTheCode) {
    PostQuitMessage(4);
    EXPECT_EQ(QCoreApplication::exec(), 4);
    // Clears a request that may still be pending, as the next test begins by expecting none.
    orvella::TakeQuitRequest(nullptr);
}

TEST_F(LocalWindow, AQuitTakenByAModalLoopIsStillThereForTheMainLoop) {
    int code = 0;
    EXPECT_FALSE(orvella::TakeQuitRequest(&code));
    PostQuitMessage(5);
    QEventLoop dialog; // a modal dialog during start-up
    EXPECT_EQ(dialog.exec(), 5);
    // The dialog's loop ended with 5 but did not use the request up; taking it does, so the last
    // call finds none.
    EXPECT_TRUE(orvella::TakeQuitRequest(&code));
    EXPECT_EQ(code, 5);
    EXPECT_FALSE(orvella::TakeQuitRequest(&code));
}

} // namespace
