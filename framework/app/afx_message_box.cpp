/*
 * Works out the icon, caption and owner for the caller's text and returns the answer of
 * MessageBoxA.
 */
#include "framework/app/afx_message_box.h"

#include "framework/app/win_app.h"
#include "framework/res/standard_ids.h"
#include "framework/window/wnd.h"
#include "platform/resources/resources.h"
#include "platform/user/message_box.h"

int AfxMessageBox(const std::string& text, UINT type) {
    if ((type & MB_ICONMASK) == 0) {
        UINT buttons = type & MB_TYPEMASK;
        type |=
            buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    CWinApp* app = AfxGetApp();
    // Works without an application object too: the caption then comes from the string resource,
    // and without a main window the box has no owner.
    std::string caption = app && app->m_pszAppName ? app->m_pszAppName
                                                   : orvella::LoadResourceString(AFX_IDS_APP_TITLE);
    CWnd* owner = AfxGetMainWnd();
    return MessageBoxA(owner ? owner->m_hWnd : nullptr, text.c_str(), caption.c_str(), type);
}
