// The view prints its sheets through the print dialog to a real queue of a
// private print server, and asks for the print setup when there is no
// default printer.
#include "framework/print/print_setup_dialog.h"
#include "platform/profile/profile.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "tests/support/cups_server.h"
#include "viewer/core/settings_location.h"
#include "viewer/res/command_ids.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <map>
#include <unistd.h>

namespace orvella::test {
namespace {

using Words = std::vector<std::string>;

class CupsPrintTest : public ViewerWindowTest {
  protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "the PDF queue's backend runs only as root";
        // Before the server starts: the settings let go of a printer an
        // earlier test left in them.
        ViewerWindowTest::SetUp();
        m_server = std::make_unique<CupsServer>();
        ASSERT_TRUE(m_server->running()) << m_server->error();
        // The framework's own dialog, not the fixture's counter.
        App().m_printerSettings.m_pfnPrintSetupDialog = DoPrintSetupDialog;
    }
    void TearDown() override {
        ViewerWindowTest::TearDown();
        m_server.reset();
    }

    void AddQueue(bool makeDefault) {
        ASSERT_TRUE(m_server->AddPdfQueue(kQueue, makeDefault)) << m_server->error();
    }

    // The print command, with sheets from..to chosen in its dialog (0: all).
    void Print(int from, int to) {
        std::string offeredPrinter;
        WithNextDialog([&](QWidget* widget) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            offeredPrinter = dialog->printer()->printerName().toStdString();
            if (from) {
                dialog->findChild<QRadioButton*>("printRange")->click();
                dialog->findChild<QSpinBox*>("from")->setValue(from);
                dialog->findChild<QSpinBox*>("to")->setValue(to);
            }
            dialog->accept();
        });
        Run(ID_FILE_PRINT);
        EXPECT_EQ(offeredPrinter, kQueue);
    }

    static constexpr char kQueue[] = "Office";
    std::unique_ptr<CupsServer> m_server;
};

// Words of body text size (a 19-pixel cell on the 96 dpi page, about 12
// points), which reach the paper as text in a font that pdftotext reads.
constexpr int kPrintedTextHeight = 19;

// A word's box is taller than wide when it runs along a portrait page's long
// side: landscape content turned onto portrait paper.
bool ReadsAcrossTheLongSide(const PdfFacts& paper, const PdfWord& word) {
    const bool paperWide = paper.widthPt > paper.heightPt;
    const bool runsDown = word.yMax - word.yMin > word.xMax - word.xMin;
    return paperWide != runsDown;
}

// Where a word's middle lies along the paper's long side, from 0 to 1.
double AlongTheLongSide(const PdfFacts& paper, const PdfWord& word) {
    if (paper.widthPt > paper.heightPt)
        return (word.xMin + word.xMax) / 2 / paper.widthPt;
    return (word.yMin + word.yMax) / 2 / paper.heightPt;
}

TEST_F(CupsPrintTest, SheetsPrintTwoPagesSideBySideOnLandscapePaper) {
    AddQueue(true);
    for (const char* word : {"PAGE-ONE", "PAGE-TWO", "PAGE-THREE", "PAGE-FOUR", "PAGE-FIVE"})
        AddPage(word, 794, 1123, kPrintedTextHeight);
    Run(ID_PRINT_2_UP);
    ASSERT_EQ(View()->GetSheetCount(), 3);
    EXPECT_GT(App().m_nPaperWidth, App().m_nPaperHeight) << "the view's sheet turned too";

    struct Case {
        int from, to;
        std::vector<Words> sheets; // the words printed on each sheet
    };
    const Case cases[] = {
        {0, 0, {{"PAGE-ONE", "PAGE-TWO"}, {"PAGE-THREE", "PAGE-FOUR"}, {"PAGE-FIVE"}}},
        {2, 3, {{"PAGE-THREE", "PAGE-FOUR"}, {"PAGE-FIVE"}}},
    };
    size_t jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sheets " << c.from << " to " << c.to);
        Print(c.from, c.to);
        const std::vector<std::string> pdfs =
            m_server->WaitForPdfs(kQueue, ++jobs, std::chrono::seconds(60));
        ASSERT_EQ(pdfs.size(), jobs);
        PdfFacts paper;
        ASSERT_TRUE(ReadPdfFacts(pdfs.back(), &paper));
        EXPECT_EQ(paper.pages, static_cast<int>(c.sheets.size()));

        std::map<int, std::vector<PdfWord>> printed;
        for (const PdfWord& word : ReadPdfWords(pdfs.back()))
            printed[word.page].push_back(word);
        for (size_t sheet = 0; sheet < c.sheets.size(); ++sheet) {
            const std::vector<PdfWord>& words = printed[static_cast<int>(sheet) + 1];
            Words texts;
            for (const PdfWord& word : words) {
                texts.push_back(word.text);
                EXPECT_TRUE(ReadsAcrossTheLongSide(paper, word)) << word.text << " reads portrait";
            }
            Words expected = c.sheets[sheet];
            std::sort(texts.begin(), texts.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(texts, expected) << "sheet " << sheet + 1;
            // Side by side: one page in each half of the long side.
            if (words.size() == 2) {
                EXPECT_EQ(AlongTheLongSide(paper, words[0]) < 0.5,
                          AlongTheLongSide(paper, words[1]) >= 0.5)
                    << words[0].text << " and " << words[1].text << " share a half";
            }
        }
    }
}

// Without a default printer each pages-per-sheet choice opens the print
// setup, but in auto-save mode nobody could answer: nothing is shown.
TEST_F(CupsPrintTest, NoDefaultPrinterAsksForThePrintSetupUnlessInAutoSave) {
    AddQueue(false);
    AddPages(5);
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto-save" : "interactive");
        WritePrivateProfileStringA("AutoSave", "IsAutoSave", autoSave ? "1" : "0",
                                   g_szOptionIniPath);
        for (UINT id : {ID_PRINT_2_UP, ID_PRINT_4_UP}) {
            std::string shown;
            WithNextDialog([&](QWidget* dialog) {
                shown = dialog ? dialog->objectName().toStdString() : "nothing";
                if (dialog)
                    dialog->close();
            });
            Run(id);
            // With no dialog open the look happens here.
            ProcessEvents();
            EXPECT_EQ(shown, autoSave ? "nothing" : "printSetup") << id;
        }
        EXPECT_EQ(View()->m_nUpInOneSheet, 4) << "the layout changes all the same";
        EXPECT_TRUE(m_boxes->calls().empty());
    }
}

// The print setup is where a user without a default printer picks one: the
// sheet then follows it, and the pages-per-sheet choices stop asking.
TEST_F(CupsPrintTest, PrintSetupChoosesThePrinterItsPaperAndOrientation) {
    AddQueue(false);
    AddPages(5);
    std::vector<std::string> offered;
    WithNextDialog([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        auto* printers = dialog->findChild<QComboBox*>("printer");
        auto* papers = dialog->findChild<QComboBox*>("paper");
        ASSERT_TRUE(printers && papers) << "no choice of printer and paper";
        for (int i = 0; i < printers->count(); ++i)
            offered.push_back(printers->itemText(i).toStdString());
        printers->setCurrentText(kQueue);
        EXPECT_EQ(papers->currentData().value<QPageSize>().id(), QPageSize::A4);
        dialog->findChild<QRadioButton*>("landscape")->click();
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    Run(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(offered, Words{kQueue});
    EXPECT_EQ(App().m_printerSettings.defaults().printerName, kQueue);
    // The queue's printable area, turned.
    EXPECT_EQ(App().m_nPaperWidth, 2900);
    EXPECT_EQ(App().m_nPaperHeight, 2030);
    EXPECT_EQ(App().m_strFormName, "A4");

    std::string shown = "nothing";
    WithNextDialog([&](QWidget* dialog) {
        if (dialog) {
            shown = dialog->objectName().toStdString();
            dialog->close();
        }
    });
    Run(ID_PRINT_4_UP);
    ProcessEvents();
    EXPECT_EQ(shown, "nothing");
    EXPECT_LT(App().m_nPaperWidth, App().m_nPaperHeight) << "4 per sheet asks for portrait";
}

} // namespace
} // namespace orvella::test
