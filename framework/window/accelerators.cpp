/*
 * Walks an accelerator table from the top and returns the command of the first entry that fits a
 * key press, so an earlier entry hides a later one for the same key. The FVIRTKEY flag of an entry
 * chooses between comparing the Qt key with its modifiers and comparing the typed text.
 */
#include "framework/window/accelerators.h"

namespace {

int QtKeyOf(WORD virtualKey) {
    switch (virtualKey) {
    case VK_PRIOR:
        return Qt::Key_PageUp;
    case VK_NEXT:
        return Qt::Key_PageDown;
    case VK_DELETE:
        return Qt::Key_Delete;
    default:
        // Letters and digits share their codes with Qt's keys.
        return virtualKey;
    }
}

bool MatchesCharacter(const AcceleratorResource& entry, Qt::KeyboardModifiers modifiers,
                      const QString& text) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A key press that types nothing, or more than one character, matches no character entry.
    return text.size() == 1 && text[0].unicode() == entry.key;
}

bool MatchesVirtualKey(const AcceleratorResource& entry, int qtKey,
                       Qt::KeyboardModifiers modifiers) {
    if (QtKeyOf(entry.key) != qtKey)
        return false;
    // An extra modifier fails just as a missing one does: an entry with only FCONTROL rejects
    // Ctrl+Shift with its key.
    return ((modifiers & Qt::ShiftModifier) != 0) == ((entry.flags & FSHIFT) != 0) &&
           ((modifiers & Qt::ControlModifier) != 0) == ((entry.flags & FCONTROL) != 0) &&
           ((modifiers & Qt::AltModifier) != 0) == ((entry.flags & FALT) != 0);
}

} // namespace

UINT MatchAccelerator(const AcceleratorTable& table, int qtKey, Qt::KeyboardModifiers modifiers,
                      const QString& text) {
    for (const AcceleratorResource& entry : table.entries) {
        bool match = (entry.flags & FVIRTKEY) ? MatchesVirtualKey(entry, qtKey, modifiers)
                                              : MatchesCharacter(entry, modifiers, text);
        if (match)
            return entry.command;
    }
    return 0;
}
