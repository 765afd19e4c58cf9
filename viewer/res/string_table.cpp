/*
 * Holds the viewer's texts by id and gives the rest of the program a lookup with a fallback.
 * RegisterViewerStrings hands the table to the resource code, and LoadStringOr asks that code for
 * a text. The rows are grouped by use, not sorted by id. Texts with %d or %s are format patterns,
 * so a reworded one must keep the same placeholders in the same order. The IDR_MAINFRAME text is a
 * list of seven parts split by line breaks, where the position gives the meaning; its empty second
 * part must keep its line break.
 */
#include "framework/res/standard_ids.h"
#include "platform/resources/resources.h"
#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"

#include <iterator>

namespace {

// A command's string: its status-bar prompt, a line break, its tooltip.
const orvella::StringResource kStrings[] = {
    {IDR_MAINFRAME,
     "Orvella\n\norvella\norvella Files (*.ovf)\n.ovf\norvella.Document\norvella Document"},
    {IDS_APP_TITLE, "Orvella"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},

    {ID_FILE_SAVE_AS_IMAGE, "Save current image document\nSave current image document"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_FIRST_PAGE, "Go to first page\nGo to first page"},
    {ID_PREVIOUS_PAGE, "Go to previous page\nGo to previous page"},
    {ID_NEXT_PAGE, "Go to next page\nGo to next page"},
    {ID_LAST_PAGE, "Go to last page\nGo to last page"},
    {ID_GOTO_PAGE, "Go to specify page\nGo to specify page"},
    {ID_ZOOM_OUT, "Zoom out\nZoom out"},
    {ID_ZOOM_NORMAL, "Zoom normal\nZoom normal"},
    {ID_ZOOM_IN, "Zoom in\nZoom in"},
    {ID_PAGE_ORDERING, "Ordering, Down or Across\nOrdering, Down or Across"},
    {ID_PAGE_REPEAT, "Repeat pages\nRepeat pages"},
    {ID_DELETE_PAGE, "Delete This Page\nDelete This Page"},
    {ID_INSERT_BLANK_BEFORE,
     "Insert blank page before this page\nInsert blank page before this page"},
    {ID_INSERT_BLANK_AFTER, "Insert blank page after this page\nInsert blank page after this page"},
    {ID_COPY_PAGE, "Copy this page to clipboard\nCopy this page to clipboard"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_VIEW_OPTIONS, "Show or hide the options dialog\nShow or hide the options dialog"},
    {ID_PRINT_1_UP, "Print 1 page in one sheet\nPrint 1 page in one sheet"},
    {ID_PRINT_2_UP, "Print 2 pages in one sheet\nPrint 2 pages in one sheet"},
    {ID_PRINT_4_UP, "Print 4 pages in one sheet\nPrint 4 pages in one sheet"},
    {ID_PRINT_6_UP, "Print 6 pages in one sheet\nPrint 6 pages in one sheet"},
    {ID_PRINT_8_UP, "Print 8 pages in one sheet\nPrint 8 pages in one sheet"},
    {ID_PRINT_16_UP, "Print 16 pages on 1 sheet\nPrint 16 pages on 1 sheet"},
    {ID_HELP_DOCUMENT, "Show Help Document\nShow Help Document"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},

    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {IDS_PAGE_OF, "Page %d of %d"},
    {IDS_SHEET_OF, "Sheet %d of %d"},
    {IDS_LANDSCAPE, "Landscape"},
    {IDS_PORTRAIT, "Portrait"},
    {IDS_MILLIMETRES, "mm"},
    {IDS_PAGES, "pages"},

    {IDS_PARSE_INT, "Please enter an integer."},
    {57645, "Are you sure you want to delete watermark \"%s\"?"},
    {57646, "Rename \"%s\" to:"},
    {IDS_LOAD_BLANK_EMF_FAILED, "Load blank EMF file failed."},
    {57648, "Are you sure to delete this page?"},
    {57649, "New Watermark"},
    {57654, "None"},
    {IDS_GOTO_PROMPT, "Current Page:%d, Count Page:%d"},
    {IDS_ANNOTATE_OPEN, "'Annotate Document' is running, please close that dialog before you "
                        "use this function."},

    {57650, "Default"},
    {57651, "-bit"},
    {57652, " dpi"},
};

} // namespace

// Texts can be found through the resource code only after this has run, so it belongs before the
// first window or message that needs them.
void RegisterViewerStrings() {
    // The count is taken from the array, so a new row is included without further changes. The
    // array is static and stays valid after the call.
    orvella::RegisterProgramStrings(kStrings, std::size(kStrings));
}

// Lets a caller name a text of its own for an id without one. For example, id 1051 gives "Please
// enter an integer." from the table, while an id that yields no text gives the caller's words.
std::string LoadStringOr(unsigned id, const char* fallback) {
    std::string text = orvella::LoadResourceString(id);
    // A missing text and an empty one look the same here, and both give the fallback. The fallback
    // is turned into a string only in that case, and must then not be null. The result is a string
    // of its own, so the caller may keep it.
    return text.empty() ? fallback : text;
}
