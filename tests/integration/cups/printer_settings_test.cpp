/*
 * Runs CPrinterSettings against a CUPS server that the fixture starts for each test. Queues are
 * added and given options through the server, then the settings are asked to read the paper, and
 * the results come back through the fixture's width, height and form, which the settings object
 * writes in place. A callback counts how often the sheet was reported. The last tests carry the
 * settings on into QPrinter objects, up to a finished PDF whose size and text direction are
 * measured.
 */
#include "platform/profile/profile.h"
#include "tests/support/cups_server.h"
#include "tests/support/temp_root.h"
#include "viewer/core/settings_location.h"
#include "viewer/view/printer_settings.h"

#include <QPainter>
#include <QPrinter>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using orvella::test::CupsServer;

// The PDF queue's printable area, from its PPD: A4 202.9 x 289.9 mm.
constexpr int kA4Width = 2030;
// Sizes are in tenths of a millimetre, rounded to whole millimetres first: 289.9 mm becomes 290 mm
// and so 2900.
constexpr int kA4Height = 2900;

// The order of the members matters: m_width, m_height and m_form are bound into m_settings, so
// they must be declared before it and outlive it.
class PrinterSettingsTest : public testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test meets the null
        // m_server.
        if (geteuid() != 0)
            GTEST_SKIP() << "the PDF queue's backend runs only as root";
        m_server = std::make_unique<CupsServer>();
        ASSERT_TRUE(m_server->running()) << m_server->error();
        // The option file path is a global of the program; each test points it into its own root
        // so that no setting carries over.
        std::snprintf(g_szOptionIniPath, sizeof g_szOptionIniPath, "%s",
                      (m_root / "option.ini").c_str());
        m_settings.m_pfnSheetChanged = [this] { ++m_sheetChanges; };
    }

    // A failed ASSERT leaves only this helper; the test records the failure and goes on.
    void AddQueue(const std::string& name, bool makeDefault = true) {
        ASSERT_TRUE(m_server->AddPdfQueue(name, makeDefault)) << m_server->error();
    }
    void SetOption(const std::string& queue, const std::string& option) {
        ASSERT_TRUE(m_server->SetQueueOption(queue, option)) << m_server->error();
    }
    bool Wide() const { return m_width > m_height; }

    orvella::test::TempRoot m_root;
    std::unique_ptr<CupsServer> m_server;
    // Full A4, slightly larger than the printable area, so a read that changes nothing cannot pass
    // for one that worked.
    int m_width = 2100;
    int m_height = 2970;
    std::string m_form;
    CPrinterSettings m_settings{m_width, m_height, m_form};
    int m_sheetChanges = 0;
};

TEST_F(PrinterSettingsTest, SheetIsThePrintableAreaInTheAskedOrientation) {
    AddQueue("Office");
    m_settings.ReadPaper();
    EXPECT_EQ(m_width, kA4Width);
    EXPECT_EQ(m_height, kA4Height);
    EXPECT_EQ(m_form, "A4");
    EXPECT_EQ(m_settings.defaults().printerName, "Office");
    EXPECT_EQ(m_sheetChanges, 1);

    // With a printer already held, this only stores the wish. The count therefore goes from 1 to 2
    // at the second ReadPaper, which also swaps 2030 x 2900 into 2900 x 2030.
    m_settings.SetOrientation(TRUE);
    EXPECT_EQ(m_width, kA4Width) << "the orientation alone leaves the sheet";
    m_settings.ReadPaper();
    EXPECT_EQ(m_width, kA4Height);
    EXPECT_EQ(m_height, kA4Width);
    EXPECT_EQ(m_sheetChanges, 2);
}

TEST_F(PrinterSettingsTest, PagesPerSheetModesTurnTheSheet) {
    AddQueue("Office");
    struct Case {
        int n;
        BOOL landscapePages;
        bool wide;
    };
    // 1, 4 and 16 to a sheet keep the pages' orientation, while 2, 6 and 8 turn it: two portrait
    // pages need a wide sheet, two landscape pages a tall one. The same settings object serves all
    // cases, so each starts from the orientation the one before left.
    const Case cases[] = {{1, FALSE, false}, {2, FALSE, true}, {2, TRUE, false}, {4, FALSE, false},
                          {6, FALSE, true},  {8, TRUE, false}, {16, TRUE, true}, {1, TRUE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.n << " per sheet, landscape pages " << c.landscapePages);
        m_settings.FollowPagesPerSheet(c.n, c.landscapePages);
        EXPECT_EQ(Wide(), c.wide);
    }
    const int changes = m_sheetChanges;
    // An unknown mode must return before the paper is read, since a read would raise the count.
    m_settings.FollowPagesPerSheet(3, FALSE);
    EXPECT_EQ(m_sheetChanges, changes) << "3 is no mode";
}

// Qt's printer reads A4 until it is given the queue's default paper.
TEST_F(PrinterSettingsTest, LetterQueueGivesALetterSheet) {
    AddQueue("Office");
    SetOption("Office", "PageSize=Letter");
    m_settings.ReadPaper();
    EXPECT_EQ(m_form, "Letter");
    // 208.8 x 272.3 mm printable
    EXPECT_EQ(m_width, 2090);
    // 272.3 mm rounds down to 272 while 208.8 mm rounds up to 209, so rounding goes to the nearest
    // millimetre.
    EXPECT_EQ(m_height, 2720);
}

// Qt does not report the queue's default orientation; the queue itself does.
TEST_F(PrinterSettingsTest, QueueDefaultLandscapeIsWhereTheSettingsStart) {
    AddQueue("Office");
    // 4 is landscape in IPP's orientation-requested values.
    SetOption("Office", "orientation-requested-default=4");
    m_settings.ReadPaper();
    EXPECT_TRUE(Wide());
    // An explicit request outranks the queue's default, which is still landscape here.
    m_settings.SetOrientation(FALSE);
    m_settings.ReadPaper();
    EXPECT_FALSE(Wide());
}

TEST_F(PrinterSettingsTest, SettingsStayWithTheirPrinterWhileItIsThere) {
    AddQueue("Office");
    m_settings.ReadPaper();
    // Letters becomes the server's default, yet the settings must stay with Office until that
    // queue is gone.
    AddQueue("Letters");
    SetOption("Letters", "PageSize=Letter");
    m_settings.ReadPaper();
    EXPECT_EQ(m_settings.defaults().printerName, "Office");
    EXPECT_EQ(m_form, "A4");

    ASSERT_TRUE(m_server->RemoveQueue("Office")) << m_server->error();
    m_settings.ReadPaper();
    EXPECT_EQ(m_settings.defaults().printerName, "Letters");
    EXPECT_EQ(m_form, "Letter");
}

TEST_F(PrinterSettingsTest, WithoutADefaultPrinterTheUserIsAskedUnlessInAutoSave) {
    AddQueue("Office", false);
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto-save" : "interactive");
        // The settings object lives through both passes, so the second one also shows that the
        // mode is not remembered from the first.
        WritePrivateProfileStringA("AutoSave", "IsAutoSave", autoSave ? "1" : "0",
                                   g_szOptionIniPath);
        int dialogs = 0;
        // FALSE stands for Cancel: no printer is ever taken, and the second pass starts without
        // one too.
        m_settings.m_pfnPrintSetupDialog = [&](QPrinter&) {
            ++dialogs;
            return FALSE;
        };
        // Values that no read of the queue would give, so a failed read that wrote anything would
        // show.
        m_width = 2970;
        m_height = 2100;
        m_form = "Before";
        m_sheetChanges = 0;

        m_settings.SetOrientation(FALSE);
        EXPECT_EQ(dialogs, autoSave ? 0 : 1);
        EXPECT_EQ(m_sheetChanges, autoSave ? 0 : 1);
        // This adds one report for its own read, and interactively one more with the cancelled
        // dialog: 1 + 2 = 3, against 0 + 1 = 1 in auto-save mode.
        m_settings.FollowPagesPerSheet(2, FALSE);
        EXPECT_EQ(dialogs, autoSave ? 0 : 2);
        // The view is told after every read of the paper, also a failed one.
        EXPECT_EQ(m_sheetChanges, autoSave ? 1 : 3);
        EXPECT_EQ(m_width, 2970) << "the sheet keeps its size";
        EXPECT_EQ(m_height, 2100);
        EXPECT_EQ(m_form, "Before");
        QPrinter printer;
        EXPECT_FALSE(m_settings.ApplyTo(printer));
    }
}

TEST_F(PrinterSettingsTest, PrintSetupTakesTheChoiceOnlyOnOk) {
    AddQueue("Office");
    // Cancel has to come first, as OK changes the settings for good. m_form starts empty, so the
    // A4 expected after Cancel was read from the queue.
    for (BOOL ok : {FALSE, TRUE}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string offered;
        m_settings.m_pfnPrintSetupDialog = [&](QPrinter& printer) {
            offered = printer.printerName().toStdString();
            printer.setPageSize(QPageSize(QPageSize::A5));
            printer.setPageOrientation(QPageLayout::Landscape);
            return ok;
        };
        m_settings.PrintSetup();
        EXPECT_EQ(offered, "Office");
        EXPECT_EQ(m_form, ok ? "A5" : "A4");
        EXPECT_EQ(Wide(), ok == TRUE);
    }
}

// A job the print dialog sent to a file leaves the printer and the asked
// orientation to the next job and to the sheet.
TEST_F(PrinterSettingsTest, PrintingToAFileKeepsThePrinterAndItsOrientation) {
    AddQueue("Office");
    m_settings.SetOrientation(TRUE);
    QPrinter toFile(QPrinter::HighResolution);
    ASSERT_TRUE(m_settings.ApplyTo(toFile));
    // A name ending in .pdf switches QPrinter from the queue to its own PDF output.
    toFile.setOutputFileName(QString::fromStdString(m_root / "printed.pdf"));
    m_settings.TakeFrom(toFile);
    EXPECT_EQ(m_settings.defaults().printerName, "Office");

    QPrinter next(QPrinter::HighResolution);
    ASSERT_TRUE(m_settings.ApplyTo(next));
    EXPECT_EQ(next.printerName(), "Office");
    EXPECT_EQ(next.pageLayout().orientation(), QPageLayout::Landscape);
    m_settings.ReadPaper();
    EXPECT_TRUE(Wide());
}

// Landscape content reaches the PDF queue turned onto portrait paper.
TEST_F(PrinterSettingsTest, APrintJobStartsFromTheSettings) {
    AddQueue("Office");
    for (BOOL landscape : {FALSE, TRUE}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        m_settings.SetOrientation(landscape);
        QPrinter printer(QPrinter::HighResolution);
        ASSERT_TRUE(m_settings.ApplyTo(printer));
        {
            // The painter needs its own scope: its destructor ends the job, and without that no
            // PDF would arrive to wait for.
            QPainter painter(&printer);
            ASSERT_TRUE(painter.isActive());
            painter.setFont(QFont("Liberation Sans", 24));
            painter.drawText(QRect(0, 0, 8000, 2000), landscape ? "Wide sheet" : "Tall sheet");
        }
        // The output of both passes adds up, so the second waits for two files and takes the last.
        const std::vector<std::string> pdfs =
            m_server->WaitForPdfs("Office", landscape ? 2 : 1, std::chrono::seconds(30));
        ASSERT_EQ(pdfs.size(), landscape ? 2u : 1u);
        orvella::test::PdfFacts facts;
        ASSERT_TRUE(orvella::test::ReadPdfFacts(pdfs.back(), &facts));
        EXPECT_EQ(facts.pages, 1);
        EXPECT_NEAR(facts.widthPt, 595, 1);
        EXPECT_NEAR(facts.heightPt, 842, 1);
        const std::vector<orvella::test::PdfWord> words = orvella::test::ReadPdfWords(pdfs.back());
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].text, landscape ? "Wide" : "Tall");
        // A word taller than it is wide has been turned by a quarter, which is how landscape shows
        // on a page that stays 595 x 842 points.
        const bool runsDown = words[0].yMax - words[0].yMin > words[0].xMax - words[0].xMin;
        EXPECT_EQ(runsDown, landscape == TRUE);
    }
}

} // namespace
