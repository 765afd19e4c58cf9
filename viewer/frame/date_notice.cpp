/*
 * Tests the date its caller passes, reading no clock, and returns after the notice is dismissed.
 */
#include "viewer/frame/date_notice.h"

#include "platform/user/message_box.h"
#include "viewer/res/product_info.h"

BOOL ShowDateNotice(int year, int month, int day) {
    if (year != 2001 || month != 1 || day != 1)
        return FALSE;
    MessageBoxA(nullptr, kProductCopyright, nullptr, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}
