// Printing and print preview run the view's preparation and print one
// sheet per printed page; the print setup sets up the printer.
#include "framework/print/print_setup_dialog.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "viewer/res/command_ids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <regex>

namespace orvella::test {
namespace {

// Five pages at two to a sheet fill 2.5 sheets, so the fixture starts with three. The ranges and
// page counts in the tests rest on this number.
class PrintTest : public ViewerWindowTest {
  protected:
    void SetUp() override {
        ViewerWindowTest::SetUp();
        // Every job goes to a PDF file instead of a printer.
        m_pdf = Root() / "printed.pdf";
        App().m_pfnApplyPrinterSettings = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(m_pdf));
            return TRUE;
        };
        AddPages(5);
        Run(ID_PRINT_2_UP);
    }

    // Counts the page objects in the PDF text. The lookahead leaves out "/Type /Pages", the node
    // that holds the page tree and would add to the count. A file that was never made reads as
    // empty text and counts as 0.
    int PrintedPages() const {
        std::string pdf = ReadFile(m_pdf);
        std::regex page("/Type\\s*/Page(?!s)");
        return static_cast<int>(
            std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
    }

    std::string m_pdf;
};

TEST_F(PrintTest, PrintsEverySheetOrTheChosenOnes) {
    struct Case {
        // A from of 0 leaves the dialog's own range alone, which prints sheets 1 to 3. The second
        // row asks for sheets 2 and 3, so two pages come out.
        int from, to;
        int pages;
    } cases[] = {{0, 0, 3}, {2, 3, 2}};
    for (const Case& c : cases) {
        std::pair<int, int> range;
        // The action has to be queued before the command runs: the dialog is modal and holds Run
        // until accept closes it.
        WithNextDialog([&](QWidget* widget) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            range = {dialog->minPage(), dialog->maxPage()};
            if (c.from) {
                // As the user sets them in the dialog.
                dialog->findChild<QRadioButton*>("printRange")->click();
                dialog->findChild<QSpinBox*>("from")->setValue(c.from);
                dialog->findChild<QSpinBox*>("to")->setValue(c.to);
            }
            dialog->accept();
        });
        Run(ID_FILE_PRINT);
        // The dialog offers sheets, not the five document pages, as its range.
        EXPECT_EQ(range, std::make_pair(1, 3));
        EXPECT_EQ(PrintedPages(), c.pages) << c.from;
    }
    EXPECT_TRUE(m_boxes->calls().empty());
}

TEST_F(PrintTest, AJobThePrinterRefusesIsReported) {
    // The folder "missing" is not made, so the PDF file cannot be opened and the job fails to
    // start.
    const std::string unwritable = Root() / "missing/printed.pdf";
    App().m_pfnApplyPrinterSettings = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(unwritable));
        return TRUE;
    };
    WithNextDialog([](QWidget* widget) { static_cast<QDialog*>(widget)->accept(); });
    Run(ID_FILE_PRINT);
    // Stops the test here when no message came, as calls()[0] below needs an entry.
    ASSERT_EQ(m_boxes->calls().size(), 1u);
    EXPECT_EQ(m_boxes->calls()[0].text,
              "The document could not be printed: the printer did not accept the job.");
    // The type also carries the button bits; the mask leaves the icon.
    EXPECT_EQ(m_boxes->calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
    WithNextDialog([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(m_pdf), "");
}

TEST_F(PrintTest, PreviewShowsThePrintedSheets) {
    // Stays -1 when the action never gets to the count, so a preview that did not open cannot pass
    // for one with pages.
    int previewPages = -1;
    WithNextDialog([&](QWidget* widget) {
        auto* preview = widget->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        // Has the pages generated now, so that pageCount has them to count.
        preview->updatePreview();
        previewPages = preview->pageCount();
        // The command returns once the preview window is closed.
        widget->close();
    });
    Run(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(previewPages, 3);
}

// With no printer to choose the paper stays and the orientation is taken,
// on OK only.
TEST_F(PrintTest, PrintSetupWithoutAPrinterChoiceKeepsThePaper) {
    for (bool ok : {false, true}) {
        // A new printer for each round, so the landscape choice of one cannot show up in the
        // other.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        WithNextDialog([ok](QWidget* dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QRadioButton*>("landscape")->click();
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(DoPrintSetupDialog(printer), ok ? TRUE : FALSE);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter) << ok;
        EXPECT_EQ(printer.pageLayout().orientation(),
                  ok ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

} // namespace
} // namespace orvella::test
