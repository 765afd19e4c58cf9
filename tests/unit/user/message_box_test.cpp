/*
 * Checks where MessageBoxA sends a message and which answer it returns. With no sink it writes one
 * line to standard error and picks the default button; a live MessageBoxRecorder or an installed
 * sink gets the call instead and supplies the answer. The first test redirects file descriptor 2
 * to a file to read that line back.
 */
#include "platform/kernel/last_error.h"
#include "platform/user/message_box.h"
#include "platform/user/message_box_recorder.h"
#include "tests/support/temp_root.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What the calls in between write to standard error.
class StandardErrorCapture {
  public:
    // Flushing first sends text already buffered to the old target. m_saved keeps a duplicate of
    // descriptor 2, since dup2 closes the original.
    explicit StandardErrorCapture(const std::string& path) : m_path(path) {
        std::fflush(stderr);
        m_saved = dup(2);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~StandardErrorCapture() { Restore(); }
    std::string Finish() {
        Restore();
        return orvella::test::ReadFile(m_path);
    }

  private:
    // Runs from Finish and again from the destructor; m_saved at -1 makes the second run do
    // nothing. The flush must come before dup2 so that buffered text lands in the file.
    void Restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::string m_path;
    int m_saved = -1;
};

TEST(MessageBox, WithoutASinkALineOnStandardErrorTakesTheDefaultAnswer) {
    orvella::test::TempRoot root;
    // The expected lines show the rules: a null caption becomes "Error", an empty one stays empty,
    // a line break in the text becomes a space, and null text counts as empty.
    struct Case {
        UINT type;
        const char* text;
        const char* caption;
        int answer;
        const char* line;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, "Can't open 'a.emf' file, GetLastError() = 2", nullptr, IDOK,
         "Error: Can't open 'a.emf' file, GetLastError() = 2 [answered OK]\n"},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Replace it?\nReally?", "Save As", IDNO,
         "Save As: Replace it? Really? [answered No]\n"},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "Save?", "Orvella", IDCANCEL,
         "Orvella: Save? [answered Cancel]\n"},
        {MB_YESNO, nullptr, "", IDYES, ":  [answered Yes]\n"},
        // A default button the set does not have falls back to the first.
        {MB_OKCANCEL | MB_DEFBUTTON3, "Go on?", "Print", IDOK, "Print: Go on? [answered OK]\n"},
    };
    for (const Case& c : cases) {
        StandardErrorCapture capture(root / "stderr");
        EXPECT_EQ(MessageBoxA(nullptr, c.text, c.caption, c.type), c.answer) << c.line;
        EXPECT_EQ(capture.Finish(), c.line);
    }
    StandardErrorCapture capture(root / "stderr");
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", 0x2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(capture.Finish(), "");
}

TEST(MessageBox, RecordersAndSinksSeeOwnerIconAndCaption) {
    HWND owner = reinterpret_cast<HWND>(0x10002);
    {
        orvella::MessageBoxRecorder outer;
        {
            orvella::MessageBoxRecorder inner(IDNO);
            EXPECT_EQ(MessageBoxA(owner, "Delete?", nullptr, MB_YESNO | MB_ICONINFORMATION), IDNO);
            ASSERT_EQ(inner.calls().size(), 1u);
            orvella::MessageBoxCall call = inner.calls()[0];
            EXPECT_EQ(call.owner, owner);
            EXPECT_EQ(call.text, "Delete?");
            EXPECT_EQ(call.caption, "Error");
            EXPECT_EQ(call.type & MB_ICONMASK, MB_ICONINFORMATION);
        }
        // With inner gone, calls reach outer again; its count of 1 shows that it did not see the
        // nested one.
        EXPECT_EQ(MessageBoxA(nullptr, "Stop", "Annotate", MB_OK | MB_ICONSTOP), IDOK);
        ASSERT_EQ(outer.calls().size(), 1u);
        EXPECT_EQ(outer.calls()[0].caption, "Annotate");
        outer.setAnswer(IDCANCEL);
        EXPECT_EQ(MessageBoxA(nullptr, "Go?", "Q", MB_OKCANCEL), IDCANCEL);
    }
    // Once the recorders are gone an installed sink gets the calls, until removed.
    int seen = 0;
    // False means that no sink was set before; the removal below returns true. That removal is
    // needed because the sink refers to the local seen.
    EXPECT_FALSE(orvella::SetMessageBoxSink([&](const orvella::MessageBoxCall&) {
        ++seen;
        return IDYES;
    }));
    EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_YESNO), IDYES);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(orvella::SetMessageBoxSink({}));
}

} // namespace
