// The digits-only field, the About box with its links, and the help command.
#include "framework/window/message_beep.h"
#include "tests/gui/viewer_window/viewer_window.h"
#include "tests/support/child_process.h"
#include "viewer/frame/about_dlg.h"
#include "viewer/frame/goto_page_dlg.h"
#include "viewer/frame/help_document.h"
#include "viewer/res/command_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace orvella::test {
namespace {

// Beeps counted, and a stand-in for the desktop's opener that writes what
// it was given, first on PATH.
class DialogTest : public ViewerWindowTest {
  protected:
    void SetUp() override {
        ViewerWindowTest::SetUp();
        // The sink holds this fixture's address, so TearDown must put the previous one back before
        // the fixture goes away.
        m_previousSink = SetBeepSink([this](UINT) { ++m_beeps; });
        fs::create_directories(Root() / "bin");
        m_opened = Root() / "opened.txt";
        WriteFile(Root() / "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + m_opened +
                                               ".part\n/bin/mv " + m_opened + ".part " + m_opened +
                                               "\n");
        fs::permissions(Root() / "bin/xdg-open", fs::perms::owner_all);
        m_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        // PATH is replaced, not extended: with the script removed, no other opener can be found
        // through it.
        setenv("PATH", (Root() / "bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        SetBeepSink(m_previousSink);
        ViewerWindowTest::TearDown();
    }
    // The opener runs in a process of its own, so its output may appear after the click returns;
    // the wait gives it up to 10 seconds.
    std::string Opened() {
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(m_opened); }, 10s));
        return ReadFile(m_opened);
    }

    int m_beeps = 0;
    std::string m_opened;

  private:
    BeepSink m_previousSink;
    std::string m_path;
};

// Texts and beep counts are collected while the dialog is open and compared after it closes. The
// four refused characters raise the count from 0 to 4, while 12 and the later 3 leave it alone.
TEST_F(DialogTest, DigitsOnlyFieldRefusesOtherCharactersWithABeep) {
    CGotoPageDlg dialog;
    std::vector<std::string> texts;
    std::vector<int> beeps;
    WithNextDialog([&](QWidget* widget) {
        auto* field = widget->findChild<QLineEdit*>(ControlObjectName(1002));
        field->clear();
        struct Step {
            const char* typed;
        } steps[] = {{"12"}, {"a"}, {" "}, {"-"}, {"."}, {"3"}};
        for (const Step& step : steps) {
            QTest::keyClicks(field, step.typed);
            texts.push_back(field->text().toStdString());
            beeps.push_back(m_beeps);
        }
        QTest::keyClick(field, Qt::Key_Backspace);
        texts.push_back(field->text().toStdString());
        // With the minus sign allowed it may only come first, once.
        dialog.m_editPage.m_wAllowed |= NUMBER_EDIT_MINUS;
        // Between the 1 and the 2 the minus is refused, at the front it is taken and gives -12,
        // and a second one there is refused again.
        field->setCursorPosition(1);
        QTest::keyClicks(field, "-");
        texts.push_back(field->text().toStdString());
        field->setCursorPosition(0);
        QTest::keyClicks(field, "-");
        texts.push_back(field->text().toStdString());
        field->setCursorPosition(0);
        QTest::keyClicks(field, "-");
        texts.push_back(field->text().toStdString());
        beeps.push_back(m_beeps);
        widget->findChild<QPushButton*>(ControlObjectName(IDOK))->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(texts, (std::vector<std::string>{"12", "12", "12", "12", "12", "123", "12", "12",
                                               "-12", "-12"}));
    // The last entry is taken after both refused minus signs and is still 4: unlike a letter, a
    // misplaced minus makes no beep.
    EXPECT_EQ(beeps, (std::vector<int>{0, 1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(dialog.m_nPage, -12);
}

TEST_F(DialogTest, AboutBoxShowsBothLinksWithoutUnderlineAndOpensThem) {
    struct Seen {
        std::string text, tooltip;
        bool underline;
    };
    std::vector<Seen> links;
    // Differs from the expected empty text, so the check fails if the dialog was never looked at.
    std::string notes = "unset";
    WithNextDialog([&](QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowTitle(), "About Orvella");
        for (UINT id : {1020u, 1021u}) {
            auto* link = widget->findChild<QLabel*>(ControlObjectName(id));
            links.push_back({link->text().toStdString(), link->toolTip().toStdString(),
                             link->font().underline()});
        }
        notes = widget->findChild<QPlainTextEdit*>(ControlObjectName(1019))
                    ->toPlainText()
                    .toStdString();
        QTest::mouseClick(widget->findChild<QLabel*>(ControlObjectName(1020)), Qt::LeftButton);
        widget->findChild<QPushButton*>(ControlObjectName(IDOK))->click();
    });
    Run(ID_APP_ABOUT);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].text, "https://www.orvella.example/");
    EXPECT_EQ(links[0].tooltip, links[0].text);
    EXPECT_EQ(links[1].text, "mailto:support@orvella.example");
    EXPECT_EQ(links[1].tooltip, links[1].text);
    EXPECT_FALSE(links[0].underline);
    EXPECT_FALSE(links[1].underline);
    EXPECT_EQ(notes, "");
    EXPECT_EQ(Opened(), "https://www.orvella.example/\n");
}

TEST_F(DialogTest, LinkWithoutAnOpenerBeepsAndSaysSo) {
    fs::remove(Root() / "bin/xdg-open");
    CAboutDlg about;
    // Starts as TRUE so that only a call that really returned FALSE passes.
    BOOL followed = TRUE;
    WithNextDialog([&](QWidget* widget) {
        followed = about.m_linkMail.FollowLink();
        widget->findChild<QPushButton*>(ControlObjectName(IDOK))->click();
    });
    about.DoModal();
    EXPECT_FALSE(followed);
    EXPECT_EQ(m_beeps, 1);
    ASSERT_EQ(m_boxes->calls().size(), 1u);
    EXPECT_NE(m_boxes->calls()[0].text.find("mailto:support@orvella.example"), std::string::npos);
}

TEST_F(DialogTest, HelpOpensTheGuideBesideTheProgramAndIsSilentWithoutIt) {
    // The build puts the guide into the program folder.
    EXPECT_NE(ReadFile(std::string(ORVELLA_PROGRAM_DIR) + "/WebMnual.htm").find("<title>"),
              std::string::npos);
    // The folder of the running test program, which is where the help command looks.
    const std::string guide = fs::read_symlink("/proc/self/exe").parent_path() / "WebMnual.htm";
    // The silent case needs the guide to be absent, and the write below must not replace an
    // existing one.
    ASSERT_FALSE(fs::exists(guide));
    OnHelpDocument();
    EXPECT_TRUE(m_boxes->calls().empty());
    WriteFile(guide, "<html></html>");
    Run(ID_HELP_DOCUMENT);
    std::string opened = Opened();
    // Removed before the check, so the guide is absent again for a later run in the same folder.
    fs::remove(guide);
    EXPECT_EQ(opened, guide + "\n");
}

} // namespace
} // namespace orvella::test
