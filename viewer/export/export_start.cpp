#include "platform/user/window_registry.h"
#include "viewer/core/debug_log.h"
#include "viewer/core/pellix_app.h"

// The export attaches here. Until it exists an auto-save start must not
// stay hidden forever, so it ends the loop as a finished export would.
void CPellixApp::StartExport(const char* outputPath) {
    StopExportThread();
    m_strOutputFile = outputPath ? outputPath : "";
    WriteDebugLog("StartExport: no export available for '%s'\n", m_strOutputFile.c_str());
    PostQuitMessage(0);
}
