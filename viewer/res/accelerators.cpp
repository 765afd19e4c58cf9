/*
 * Holds the main window's keyboard shortcuts, each row tying a key and its modifiers to a command
 * id. Plain Page Up and Page Down move by one page, while with Shift they jump to the first and
 * last page.
 */
#include "viewer/res/frame_resources.h"

#include "viewer/res/command_ids.h"
#include "viewer/res/strings.h"

namespace {

// "-" and "=" are typed characters, whatever key makes them.
const AcceleratorResource kMainKeys[] = {
    {FNOINVERT, '-', ID_ZOOM_OUT},
    {FNOINVERT, '=', ID_ZOOM_IN},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'C', ID_COPY_PAGE},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'M', ID_ZOOM_NORMAL},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'N', ID_GOTO_PAGE},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'P', ID_FILE_PRINT},
    {FVIRTKEY | FCONTROL | FNOINVERT, 'S', ID_FILE_SAVE_AS_IMAGE},
    {FVIRTKEY | FNOINVERT, VK_DELETE, ID_DELETE_PAGE},
    {FVIRTKEY | FNOINVERT, VK_NEXT, ID_NEXT_PAGE},
    {FVIRTKEY | FSHIFT | FNOINVERT, VK_NEXT, ID_LAST_PAGE},
    {FVIRTKEY | FNOINVERT, VK_PRIOR, ID_PREVIOUS_PAGE},
    {FVIRTKEY | FSHIFT | FNOINVERT, VK_PRIOR, ID_FIRST_PAGE},
};

// The table carries the same id as the main menu and the toolbar.
const AcceleratorTable kTables[] = {
    {IDR_MAINFRAME, kMainKeys},
};

} // namespace

// The span points into a static array, so it stays valid while the program runs.
std::span<const AcceleratorTable> ViewerAccelerators() {
    return kTables;
}
