/*
 * Counts starts across the process and hands out a new token for each; the layer is started while
 * the count is above zero.
 */
#include "platform/gdiplus/startup.h"

#include <atomic>

namespace Gdiplus {
namespace {

std::atomic<int> g_starts{0};
// Begins at 1 because shutdown ignores a zero token.
std::atomic<ULONG_PTR> g_nextToken{1};

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output) {
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    if (output)
        *output = {};
    *token = g_nextToken++;
    ++g_starts;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    if (token && g_starts > 0)
        --g_starts;
}

bool GdiplusStarted() {
    return g_starts > 0;
}

} // namespace Gdiplus
