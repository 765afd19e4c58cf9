#include "viewer/frame/main_frame.h"

#include "platform/resources/resources.h"
#include "viewer/core/pellix_app.h"
#include "viewer/res/strings.h"

#include <string>

BOOL CMainFrame::LoadFrame(unsigned resourceId) {
    // The frame's title is the first field of the template string; the
    // document's title follows it.
    std::string templateText = orvella::LoadResourceString(resourceId);
    std::string frameTitle = templateText.substr(0, templateText.find('\n'));
    std::string documentTitle = orvella::LoadResourceString(IDS_APP_TITLE);
    return CreateTopLevel(frameTitle + " - " + documentTitle);
}

LRESULT CMainFrame::OnActivateInstance(WPARAM, LPARAM) {
    GetPellixApp()->LoadSpooledPages(FALSE);
    return 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE_INSTANCE)
        return OnActivateInstance(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}
