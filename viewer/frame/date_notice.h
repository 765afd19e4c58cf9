// On 1 January 2001 a second start of the program shows the product's
// copyright notice.
#pragma once

#include "platform/base/wintypes.h"

// Shows the notice over the active window when the date is that day, with
// the information icon and the system's caption. TRUE when it was shown.
BOOL ShowDateNotice(int year, int month, int day);
