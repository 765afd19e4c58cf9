/*
 * Loads the language library on Chinese and Japanese systems, makes it the resource module and
 * takes the application title from it. Other systems keep the built-in resources, which also
 * counts as success.
 */
#include "platform/kernel/system_info.h"
#include "platform/resources/resources.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"
#include "viewer/core/program_folder.h"

namespace {
const UINT kTitleStringId = 57344;
}

BOOL CPellixApp::LoadCorrectLanguageModule() {
    if (!m_hLanguageModule) {
        WORD primary = PRIMARYLANGID(GetSystemDefaultLangID());
        if (primary == LANG_CHINESE || primary == LANG_JAPANESE)
            m_hLanguageModule = LoadLibraryA(GetModuleRelativePath("yamatolang"
                                                                   ".dll")
                                                 .c_str());
    }
    // Also reached when the library could not be loaded.
    if (!m_hLanguageModule)
        return TRUE;

    orvella::SetResourceModule(m_hLanguageModule);
    char title[260] = {};
    if (LoadStringA(m_hLanguageModule, kTitleStringId, title, sizeof title) > 0) {
        m_strLocalizedTitle = title;
        // Points into m_strLocalizedTitle, so changing that string means setting this pointer
        // again.
        m_pszAppName = m_strLocalizedTitle.c_str();
        WriteDebugLog("LoadCorrectLanguageModule: %s\n", title);
    }
    return TRUE;
}
