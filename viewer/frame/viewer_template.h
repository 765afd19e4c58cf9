// The viewer's window side, set up once by the application's start-up.
#pragma once

#include "framework/app/doc_template.h"

#include <memory>

class CPellixApp;

// Registers the window resources (menus, keys, toolbar, dialogs), the
// application's commands (About, Help, Print Setup) and the hooks between
// the printer settings and the print dialogs, then makes the template of
// CPellixDoc, CMainFrame and CPellixView.
std::unique_ptr<CDocTemplate> CreateViewerTemplate(CPellixApp& app);
