// Which command an accelerator table gives a key press.
#pragma once

#include "framework/res/resource_tables.h"

#include <QString>
#include <Qt>

// The command of the first matching entry, 0 when none. A character entry
// matches the typed text whatever key produced it ("-" on the keypad too)
// while neither Ctrl nor Alt is held; a virtual-key entry matches its key
// with exactly its Shift, Ctrl and Alt.
UINT MatchAccelerator(const AcceleratorTable& table, int qtKey, Qt::KeyboardModifiers modifiers,
                      const QString& text);
