/*
 * Builds the owner's command route once, then queries it for each command and copies the resulting
 * state to its action.
 */
#include "framework/window/command_actions.h"

#include "framework/cmd/command_route.h"
#include "framework/window/wnd.h"

#include <QAction>

void UpdateCommandActions(CWnd* owner, std::span<const CommandAction> actions) {
    std::vector<CCmdTarget*> route = owner->GetCommandRoute();
    for (const CommandAction& item : actions) {
        CommandState state = QueryCommandState(route, item.id);
        item.action->setEnabled(state.enabled);
        // Checkable comes first, because Qt ignores setChecked on an action that is not checkable.
        item.action->setCheckable(state.checked);
        item.action->setChecked(state.checked);
    }
}
