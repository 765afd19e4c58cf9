// How the page list reaches the view without knowing the window classes:
// the view sets the hook while it exists and clears it when it goes.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>

// The view's ReapplyPagesPerSheet; an empty function clears the hook.
void SetReapplyPagesPerSheetHook(std::function<void()> reapply);

// Calls the view when there is one; FALSE when there is none.
BOOL ReapplyPagesPerSheetInView();
