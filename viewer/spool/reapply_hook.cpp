#include "viewer/spool/reapply_hook.h"

#include <utility>

namespace {
// Set and called on the user-interface thread only.
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetReapplyPagesPerSheetHook(std::function<void()> reapply) {
    Hook() = std::move(reapply);
}

BOOL ReapplyPagesPerSheetInView() {
    if (!Hook())
        return FALSE;
    Hook()();
    return TRUE;
}
