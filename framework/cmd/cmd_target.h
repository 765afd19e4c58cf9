// Objects that carry out commands by numeric id and say, before a menu
// opens or while the program is idle, whether a command is enabled or checked.
#pragma once

#include "platform/base/wintypes.h"

#include <functional>
#include <unordered_map>

// What an update handler decides for one command.
class CCmdUI {
  public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL on = TRUE) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
};

class CCmdTarget {
  public:
    using CommandHandler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // One handler per id; a later one replaces an earlier one.
    void AddCommand(UINT id, CommandHandler handler);
    void AddUpdateHandler(UINT id, UpdateHandler handler);

    bool HasCommand(UINT id) const { return m_commands.contains(id); }
    bool HasUpdateHandler(UINT id) const { return m_updates.contains(id); }
    // FALSE when this target has no handler for the id.
    BOOL DoCommand(UINT id);
    BOOL DoUpdate(CCmdUI* cmdUI);

  private:
    std::unordered_map<UINT, CommandHandler> m_commands;
    std::unordered_map<UINT, UpdateHandler> m_updates;
};
