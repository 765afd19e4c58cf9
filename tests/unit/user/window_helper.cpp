// Test helper: registers one top-level window, prints "hwnd <n>" and runs
// the event loop; the loop's exit code is the process's.
//   orvella_window_helper <title> <flag file>
#include "tests/unit/user/window_helper.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace orvella::test;

// Exits with 2 for missing arguments and 3 if registration fails. The handler runs on this thread
// inside app.exec() and refers to the locals flag and modal, which live as long as the loop.
int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::string title = argv[1];
    std::string flag = argv[2];
    QCoreApplication app(argc, argv);
    QEventLoop* modal = nullptr;
    auto proc = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        switch (message) {
        case kSlowMessage:
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::ofstream(flag) << "handled";
            return 42;
        case kAddMessage:
            return static_cast<LRESULT>(wParam) + lParam;
        case kModalMessage: {
            // While this loop runs, further messages are handled inside it, and kEndModalMessage
            // finds it through modal. The pointer is cleared before loop leaves scope.
            QEventLoop loop;
            modal = &loop;
            std::puts("modal");
            std::fflush(stdout);
            loop.exec();
            modal = nullptr;
            return 2;
        }
        case kEndModalMessage:
            if (modal)
                modal->quit();
            return 3;
        case kDieMessage:
            // _exit skips destructors and exit handlers, so the process leaves without cleaning
            // up.
            _exit(9);
        default:
            return 0;
        }
    };
    HWND hwnd = orvella::RegisterTopLevelWindow(title.c_str(), proc);
    if (!hwnd)
        return 3;
    std::printf("hwnd %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
    // Under a test, standard output is a pipe; without the flush the parent would wait for a line
    // still in the buffer.
    std::fflush(stdout);
    return app.exec();
}
