/*
 * Runs the view's printing and print preview. Both commands set up a QPrinter and a CPrintInfo,
 * ask OnPreparePrinting for leave to go on, and end in PrintPages, which calls the view's printing
 * methods page by page. Printing shows the page dialog first, while preview skips it and draws
 * whenever the preview dialog asks.
 */
#include "framework/app/afx_message_box.h"
#include "framework/app/win_app.h"
#include "framework/gdi/dc.h"
#include "framework/print/print_info.h"
#include "framework/view/view.h"
#include "platform/user/message_box.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

QWidget* OwnerWidget(const CView* view) {
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetWidget() : view->GetWidget();
}

// A job's printer, set up from the program's printer settings.
void ApplySettings(QPrinter& printer) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pfnApplyPrinterSettings)
        app->m_pfnApplyPrinterSettings(printer);
}

// Begin, each page from..to on its own printer page, end. The printer's
// drawing starts with the first page's first call, so a first page that
// draws nothing makes no page of its own. FALSE when the printer refused
// the job (an output file that cannot be written, for one); the pages
// after the refusal are not drawn.
BOOL PrintPages(CView* view, CPrintInfo& info, QPrinter* printer) {
    int width = printer->width();
    int height = printer->height();
    {
        CDeviceDC dc(printer, width, height, printer->resolution(), printer->resolution(), true);
        // Leaving here comes before OnBeginPrinting, so a view that gets no begin gets no end
        // either.
        if (!dc.GetSafeHdc())
            return FALSE;
        info.m_pPrinter = printer;
        view->OnBeginPrinting(&dc, &info);
        // The last page is read again on each round, so a view may change the maximum in
        // OnBeginPrinting. For pages 2 to 4, newPage runs before 3 and 4 only.
        for (UINT page = info.GetFromPage(); page <= info.GetToPage(); ++page) {
            if (page != info.GetFromPage())
                printer->newPage();
            info.m_nCurPage = page;
            // Set afresh for each page, so changes a view makes to the rectangle do not carry
            // over.
            info.m_rectDraw = CRect{0, 0, width, height};
            view->OnPrepareDC(&dc, &info);
            view->OnPrint(&dc, &info);
            if (printer->printerState() == QPrinter::Error)
                break;
        }
        // Also reached after an error breaks the loop, so the view can release what
        // OnBeginPrinting made.
        view->OnEndPrinting(&dc, &info);
    }
    // The context is destroyed by now and its drawing ended, so an error raised while finishing
    // counts too.
    return printer->printerState() != QPrinter::Error;
}

} // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* info) {
    return DoPreparePrinting(info);
}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    if (info->m_bPreview)
        return TRUE;
    if (!info->m_pPrinter || !AfxCanShowDialogs())
        return FALSE;
    QPrintDialog dialog(info->m_pPrinter, OwnerWidget(this));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(static_cast<int>(info->GetMinPage()), static_cast<int>(info->GetMaxPage()));
    dialog.setFromTo(static_cast<int>(info->GetMinPage()), static_cast<int>(info->GetMaxPage()));
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pfnTakePrinterSettings)
        app->m_pfnTakePrinterSettings(*info->m_pPrinter);
    // With any other choice both fields stay 0, and GetFromPage and GetToPage fall back to the
    // minimum and maximum.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        info->m_nFromPage = static_cast<UINT>(dialog.fromPage());
        info->m_nToPage = static_cast<UINT>(dialog.toPage());
    }
    return TRUE;
}

void CView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer);
    CPrintInfo info;
    info.m_pPrinter = &printer;
    if (!OnPreparePrinting(&info))
        return;
    if (!PrintPages(this, info, &printer))
        AfxMessageBox("The document could not be printed: the printer did not accept the job.",
                      MB_OK);
}

void CView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer);
    CPrintInfo info;
    info.m_pPrinter = &printer;
    info.m_bPreview = true;
    if (!OnPreparePrinting(&info))
        return;
    if (!AfxCanShowDialogs())
        return;
    QPrintPreviewDialog preview(&printer, OwnerWidget(this));
    // The lambda keeps its own copy of info, which lasts from one repaint to the next. The page
    // range is cleared each time so that the whole document is drawn.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, info](QPrinter* printer) mutable {
                         info.m_nFromPage = info.m_nToPage = 0;
                         PrintPages(this, info, printer);
                     });
    preview.exec();
}
