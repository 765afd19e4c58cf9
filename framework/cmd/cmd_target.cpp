/*
 * Keeps two independent maps from command id to handler; a lookup that finds nothing returns
 * FALSE, which lets a caller try another target.
 */
#include "framework/cmd/cmd_target.h"

void CCmdTarget::AddCommand(UINT id, CommandHandler handler) {
    m_commands[id] = std::move(handler);
}

void CCmdTarget::AddUpdateHandler(UINT id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

BOOL CCmdTarget::DoCommand(UINT id) {
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return FALSE;
    // A copy: the handler may replace itself or destroy this target.
    CommandHandler handler = it->second;
    handler();
    return TRUE;
}

BOOL CCmdTarget::DoUpdate(CCmdUI* cmdUI) {
    auto it = m_updates.find(cmdUI->m_nID);
    if (it == m_updates.end())
        return FALSE;
    // Called in place, without a copy, so an update handler must not replace itself.
    it->second(cmdUI);
    return TRUE;
}
