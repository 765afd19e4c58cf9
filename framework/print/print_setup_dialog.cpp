/*
 * Builds a modal dialog from Qt widgets, fills it from the printer and writes the choices back
 * only after OK. The paper list depends on the chosen printer, so it is refilled whenever that
 * changes. The widgets belong to the dialog, which lives on the stack and deletes them on return.
 */
#include "framework/print/print_setup_dialog.h"

#include "framework/app/win_app.h"
#include "framework/window/wnd.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

namespace {

// The papers a printer offers, the one named current chosen when it is among
// them. A printer that lists none keeps current alone.
void FillPapers(QComboBox* papers, const QString& printerName, const QPageSize& current) {
    papers->clear();
    QList<QPageSize> sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    if (sizes.isEmpty())
        sizes = {current};
    for (const QPageSize& size : sizes)
        papers->addItem(size.name(), QVariant::fromValue(size));
    // Papers are matched by name. findText gives -1 when the new printer lacks the paper, and the
    // first entry is chosen instead.
    const int index = papers->findText(current.name());
    papers->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

BOOL DoPrintSetupDialog(QPrinter& printer) {
    if (!AfxCanShowDialogs())
        return FALSE;
    CWnd* owner = AfxGetMainWnd();
    QDialog dialog(owner ? owner->GetWidget() : nullptr);
    dialog.setObjectName("printSetup");
    dialog.setWindowTitle("Print Setup");

    // Also where a program with no default printer gets one.
    auto* printers = new QComboBox(&dialog);
    printers->setObjectName("printer");
    printers->addItems(QPrinterInfo::availablePrinterNames());
    // A printer name that is not in the list gives -1, which leaves nothing selected and the
    // current text empty.
    printers->setCurrentIndex(printers->findText(printer.printerName()));
    auto* papers = new QComboBox(&dialog);
    papers->setObjectName("paper");
    FillPapers(papers, printers->currentText(), printer.pageLayout().pageSize());
    // Connected after the first fill, so setting up the list of printers does not trigger a
    // refill.
    QObject::connect(printers, &QComboBox::currentTextChanged, papers,
                     [papers](const QString& name) {
                         // The chosen paper is copied out before FillPapers clears the list, so it
                         // survives a change of printer if the new one offers it.
                         FillPapers(papers, name, papers->currentData().value<QPageSize>());
                     });

    // Radio buttons with the same parent exclude each other, so no button group is needed.
    auto* portrait = new QRadioButton("&Portrait", &dialog);
    portrait->setObjectName("portrait");
    auto* landscape = new QRadioButton("&Landscape", &dialog);
    landscape->setObjectName("landscape");
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)
        ->setChecked(true);
    // Made without a parent; the form layout takes it over in addRow.
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow("&Name:", printers);
    form->addRow("Si&ze:", papers);
    form->addRow("Orientation:", orientation);
    form->addRow(buttons);

    // Cancel returns before the printer is touched.
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    // Choosing a printer resets the paper, so the name comes first.
    if (!printers->currentText().isEmpty() && printers->currentText() != printer.printerName())
        printer.setPrinterName(printers->currentText());
    printer.setPageSize(papers->currentData().value<QPageSize>());
    printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
    return TRUE;
}
