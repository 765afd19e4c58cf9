/*
 * Connects the application object to its window side. The resources are registered first, then the
 * commands and the printer hooks, and last the template is made from three factories. The lambdas
 * hold the application or its printer settings by reference, so that object must outlive every
 * call made through them.
 */
#include "viewer/frame/viewer_template.h"

#include "framework/print/print_setup_dialog.h"
#include "viewer/core/pellix_app.h"
#include "viewer/frame/about_dlg.h"
#include "viewer/frame/help_document.h"
#include "viewer/frame/main_frame.h"
#include "viewer/res/command_ids.h"
#include "viewer/res/frame_resources.h"
#include "viewer/res/strings.h"
#include "viewer/view/pellix_doc.h"
#include "viewer/view/pellix_view.h"

namespace {

void AddApplicationCommands(CPellixApp& app) {
    app.AddCommand(ID_APP_ABOUT, [] { OnAppAbout(); });
    app.AddCommand(ID_HELP_DOCUMENT, [] { OnHelpDocument(); });
    app.AddCommand(ID_FILE_PRINT_SETUP, [&app] { app.OnFilePrintSetup(); });
    app.AddUpdateHandler(ID_FILE_PRINT_SETUP, [&app](CCmdUI* cmdUI) {
        // The list is looked at on each update, so Print Setup turns grey again once no pages are
        // left.
        cmdUI->Enable(!app.m_nGlobalEnhMetaAry->empty());
    });
}

// After the sheet changed: the view re-checks its selection, all redraw.
void OnSheetChanged() {
    // The cast gives null when there is no main window or it is no frame; then there is nothing to
    // refresh.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame)
        return;
    // The selection is checked before the redraw, so the views do not paint with a stale one.
    if (auto* view = dynamic_cast<CPellixView*>(frame->GetActiveView()))
        view->ReselectPage();
    if (CDocument* document = frame->GetActiveDocument())
        document->UpdateAllViews(nullptr);
}

void ConnectPrinterSettings(CPellixApp& app) {
    CPrinterSettings& settings = app.m_printerSettings;
    settings.m_pfnPrintSetupDialog = DoPrintSetupDialog;
    settings.m_pfnSheetChanged = OnSheetChanged;
    // The two hooks run in opposite directions: this one writes the settings into a printer and
    // returns the result of ApplyTo, the other reads them back from a printer.
    app.m_pfnApplyPrinterSettings = [&settings](QPrinter& printer) {
        return settings.ApplyTo(printer);
    };
    app.m_pfnTakePrinterSettings = [&settings](const QPrinter& printer) {
        settings.TakeFrom(printer);
    };
}

} // namespace

std::unique_ptr<CDocTemplate> CreateViewerTemplate(CPellixApp& app) {
    RegisterViewerResources();
    AddApplicationCommands(app);
    ConnectPrinterSettings(app);
    // The factories create nothing until they are called, and each call hands a new object to its
    // caller.
    return std::make_unique<CDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CPellixDoc>(); },
        [] { return std::make_unique<CMainFrame>(); },
        [] { return std::make_unique<CPellixView>(); });
}
