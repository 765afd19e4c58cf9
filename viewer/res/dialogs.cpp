/*
 * Describes the viewer's dialogs as data: a table of controls for each of two dialogs, and one
 * list that gives every dialog its id, title, size and controls.
 */
#include "viewer/res/frame_resources.h"

#include "platform/user/message_box.h"
#include "viewer/res/product_info.h"
#include "viewer/res/strings.h"

namespace {

// Controls with id -1 keep their text as given; the others can be looked up by id. The edit field
// ends at 7 + 221 = 228, which leaves a margin of 7 in the width of 235.
const ControlResource kAboutControls[] = {
    {ControlKind::Icon, -1, nullptr, 11, 17, 20, 20, 0},
    {ControlKind::Static, -1, kProductVersionLine, 40, 10, 128, 8, SS_NOPREFIX},
    {ControlKind::Static, -1, kProductCopyright, 40, 23, 139, 8, 0},
    {ControlKind::Button, IDOK, "OK", 178, 7, 50, 14, BS_DEFPUSHBUTTON},
    {ControlKind::Static, IDC_ABOUT_WEB, "", 40, 36, 139, 8, 0},
    {ControlKind::Static, IDC_ABOUT_MAIL, "", 40, 49, 139, 8, 0},
    {ControlKind::Edit, 1019, nullptr, 7, 92, 221, 99, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
};

// The buttons are 5 units apart: OK ends at 57 + 50 = 107 and Cancel starts at 112.
const ControlResource kGotoControls[] = {
    {ControlKind::Static, IDC_GOTO_INFO, "", 7, 7, 205, 24, SS_CENTER | SS_CENTERIMAGE},
    {ControlKind::Static, -1, "Goto:", 26, 47, 21, 8, 0},
    {ControlKind::Edit, IDC_GOTO_PAGE, nullptr, 57, 45, 104, 12, ES_AUTOHSCROLL},
    {ControlKind::Button, IDOK, "OK", 57, 74, 50, 14, BS_DEFPUSHBUTTON},
    {ControlKind::Button, IDCANCEL, "Cancel", 112, 74, 50, 14, 0},
};

// The sizes must leave room for the controls above, since both are written by hand.
const DialogResource kDialogs[] = {
    {IDD_ABOUTBOX, "About Orvella", 235, 198, kAboutControls},
    {IDD_GOTO_PAGE, "Go to a special page", 219, 95, kGotoControls},
    // The options pane's controls come with the pane itself.
    {IDD_OPTION_SETTINGS, "Option Settings", 180, 129, {}},
};

} // namespace

std::span<const DialogResource> ViewerDialogs() {
    return kDialogs;
}
