/*
 * Offers a wrapping 32-bit millisecond clock and a sleep that signals do not cut short.
 */
#include "platform/process/tick_count.h"

#include "platform/process/wait.h"

#include <cerrno>
#include <ctime>
#include <sched.h>
#include <unistd.h>

DWORD GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ULL +
              static_cast<unsigned long long>(ts.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    if (ms == INFINITE) {
        for (;;)
            pause();
    }
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // After a signal, nanosleep leaves the unslept time in left, so the next round sleeps just the
    // remainder.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
