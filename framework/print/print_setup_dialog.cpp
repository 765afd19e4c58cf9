#include "framework/print/print_setup_dialog.h"

#include "framework/app/win_app.h"
#include "framework/window/wnd.h"

#include <QPageSetupDialog>

BOOL DoPrintSetupDialog(QPrinter& printer) {
    if (!AfxCanShowDialogs())
        return FALSE;
    CWnd* owner = AfxGetMainWnd();
    QPageSetupDialog dialog(&printer, owner ? owner->GetWidget() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}
