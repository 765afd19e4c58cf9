// Menu items and toolbar buttons as actions that carry a command.
#pragma once

#include "platform/base/wintypes.h"

#include <span>

class CWnd;
class QAction;

struct CommandAction {
    UINT id;
    QAction* action;
};

// Each action's enabled and checked state from the update handlers of the
// owner's command route. Only a checked action shows a check box, as on
// the system's menus.
void UpdateCommandActions(CWnd* owner, std::span<const CommandAction> actions);
