/*
 * Hands the viewer's five resource tables to the framework in one call.
 */
#include "viewer/res/frame_resources.h"

void RegisterViewerResources() {
    RegisterProgramResources(
        {ViewerIcons(), ViewerMenus(), ViewerAccelerators(), ViewerToolbars(), ViewerDialogs()});
}
