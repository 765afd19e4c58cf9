/*
 * Walks a route up to twice to settle a command's state, update handlers first and plain command
 * handlers second, and executes only after that check.
 */
#include "framework/cmd/command_route.h"

CommandState QueryCommandState(std::span<CCmdTarget* const> route, UINT id) {
    CCmdUI cmdUI(id);
    for (CCmdTarget* target : route)
        if (target && target->DoUpdate(&cmdUI))
            return {cmdUI.m_bEnabled != FALSE, cmdUI.m_nCheck != 0};
    for (CCmdTarget* target : route)
        if (target && target->HasCommand(id))
            return {true, false};
    return {};
}

BOOL ExecuteCommand(std::span<CCmdTarget* const> route, UINT id) {
    if (!QueryCommandState(route, id).enabled)
        return FALSE;
    for (CCmdTarget* target : route)
        if (target && target->DoCommand(id))
            return TRUE;
    // Reached when an update handler enabled an id that no target carries out.
    return FALSE;
}
