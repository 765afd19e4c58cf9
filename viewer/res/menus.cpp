/*
 * Lays out the main menu and the page's context menu as nested tables: items form popups, and
 * popups form menus, so the inner tables come first. An item acts through its command id alone.
 * The text behind the tab only shows a key; the key itself is bound in the accelerator table, so
 * both have to be changed together.
 */
#include "viewer/res/frame_resources.h"

#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"

namespace {

// Id 0 with no text stands for a dividing line, so no real command may use 0.
constexpr MenuItemResource kSeparator{0, nullptr};

// The ampersand marks the letter that picks the item. Print has P, so Print Setup takes R and
// Print Preview takes V.
const MenuItemResource kFileMenu[] = {
    {ID_FILE_SAVE_AS_IMAGE, "Save &As...\tCtrl+S"},
    kSeparator,
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    kSeparator,
    {ID_APP_EXIT, "E&xit"},
};

// The key texts say Up and Down; the accelerators bind Page Up and Page Down.
const MenuItemResource kEditMenu[] = {
    {ID_FIRST_PAGE, "&First Page\tShift+PgUp"},
    {ID_PREVIOUS_PAGE, "&Previous Page\tUp"},
    {ID_NEXT_PAGE, "&Next Page\tDown"},
    {ID_LAST_PAGE, "&Last Page\tShift+PgDn"},
    kSeparator,
    {ID_GOTO_PAGE, "&Go To Page...\tCtrl+N"},
    kSeparator,
    {ID_ZOOM_OUT, "Zoom &Out\t-"},
    {ID_ZOOM_NORMAL, "Zoom &Normal\tCtrl+M"},
    {ID_ZOOM_IN, "Zoom &In\t="},
    kSeparator,
    {ID_PAGE_ORDERING, "Page &Ordering"},
    {ID_PAGE_REPEAT, "Page &Repeat"},
    kSeparator,
    {ID_DELETE_PAGE, "&Delete This Page\tDel"},
    {ID_COPY_PAGE, "&Copy this page to clipboard\tCtrl+C"},
};

// Items run along each row, not down the columns. The sheet layouts are listed by page count,
// which is not the order of their ids.
const MenuItemResource kViewMenu[] = {
    {ID_VIEW_TOOLBAR, "Show/Hide &Toolbar"},       {ID_VIEW_STATUS_BAR, "Show/Hide &Status Bar"},
    {ID_VIEW_OPTIONS, "Show/Hide Options"},        kSeparator,
    {ID_PRINT_1_UP, "Print 1 Pages In One Sheet"}, {ID_PRINT_2_UP, "Print 2 Pages In One Sheet"},
    {ID_PRINT_4_UP, "Print 4 Pages In One Sheet"}, {ID_PRINT_6_UP, "Print 6 Pages In One Sheet"},
    {ID_PRINT_8_UP, "Print 8 Pages In One Sheet"}, {ID_PRINT_16_UP, "Print 16 Pages In One Sheet"},
};

const MenuItemResource kHelpMenu[] = {
    {ID_HELP_DOCUMENT, "Help Document..."},
    kSeparator,
    {ID_APP_ABOUT, "&About Orvella..."},
};

// The popups appear on the menu bar in this order.
const PopupResource kMainMenu[] = {
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&View", kViewMenu},
    {"&Help", kHelpMenu},
};

// Delete and Copy use the same ids as in the Edit menu, so one handler serves both places.
const MenuItemResource kPageMenu[] = {
    {ID_DELETE_PAGE, "&Delete This Page\tDel"},
    {ID_INSERT_BLANK_BEFORE, "&Insert blank page before this page"},
    {ID_INSERT_BLANK_AFTER, "&Insert blank page after this page"},
    {ID_COPY_PAGE, "&Copy this page to clipboard\tCtrl+C"},
};

// The items are wrapped in a single popup so that this menu has the same form as the main one and
// fits the list below.
const PopupResource kContextMenu[] = {
    {"", kPageMenu},
};

const MenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},
    {IDR_PAGE_CONTEXT, kContextMenu},
};

} // namespace

std::span<const MenuResource> ViewerMenus() {
    return kMenus;
}
