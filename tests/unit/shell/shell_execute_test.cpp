// Opening files and addresses: what the opener receives, and the errors.
#include "platform/kernel/last_error.h"
#include "platform/shell/shell_execute.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orvella::test::ReadFile;
using orvella::test::TempRoot;
using orvella::test::WaitUntil;
using orvella::test::WriteFile;

namespace {

// ShellExecuteA gives its result as a number held in a handle: above 32 means success, and the
// error codes below that are compared as int. The cast goes through intptr_t because a 64-bit
// pointer does not convert straight to int.
int Code(HINSTANCE result) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(result));
}

// A stand-in opener on PATH that writes each argument on a line of its own.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "docs");
        m_log = m_root / "opened.txt";
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + m_log + ".part\n/bin/mv " +
                             m_log + ".part " + m_log + "\n";
        WriteFile(m_root / "bin/xdg-open", script);
        fs::permissions(m_root / "bin/xdg-open", fs::perms::owner_all);
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_root / "bin").c_str(), 1);
        m_savedCwd = fs::current_path();
        // Relative names with no directory are looked up from here, which is why "WebMnual.htm"
        // alone is expected to come out as the full path under docs.
        fs::current_path(m_root / "docs");
    }
    // PATH and the working directory belong to the whole process, so later tests would inherit the
    // changed ones if they were not put back.
    void TearDown() override {
        fs::current_path(m_savedCwd);
        setenv("PATH", m_savedPath.c_str(), 1);
    }

    // The opener's arguments, once it has run.
    std::string Opened() {
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(m_log); }, 10s));
        return ReadFile(m_log);
    }

    TempRoot m_root;
    std::string m_log;
    std::string m_savedPath;
    fs::path m_savedCwd;
};

TEST_F(ShellTest, OpensFilesAndAddressesAsOneArgument) {
    WriteFile(m_root / "docs/WebMnual.htm", "<html></html>");
    WriteFile(m_root / "docs/-rf", "");
    WriteFile(m_root / "docs/a b;touch x", "");
    struct Case {
        const char* verb;
        std::string file;
        std::string directory;
        std::string expected;
    } cases[] = {
        {"open", m_root / "docs/WebMnual.htm", "", m_root / "docs/WebMnual.htm\n"},
        {nullptr, "WebMnual.htm", m_root / "docs", m_root / "docs/WebMnual.htm\n"},
        {"OPEN", "WebMnual.htm", "", m_root / "docs/WebMnual.htm\n"},
        // Never read as an option, never split by a shell.
        {"open", "-rf", "", m_root / "docs/-rf\n"},
        {"open", "a b;touch x", "", m_root / "docs/a b;touch x\n"},
        {"open", "mailto:support@orvella.example", "", "mailto:support@orvella.example\n"},
        {"open", "https://orvella.example/a?b=1&c=2", "", "https://orvella.example/a?b=1&c=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A log left by the case before would satisfy Opened at once and be compared with the
        // wrong file.
        fs::remove(m_log);
        EXPECT_GT(
            Code(ShellExecuteA(nullptr, c.verb, c.file.c_str(), nullptr, c.directory.c_str(), 1)),
            32);
        EXPECT_EQ(Opened(), c.expected);
    }
    // Had a shell seen "a b;touch x", its second half would have created x in the working
    // directory, docs.
    EXPECT_FALSE(fs::exists(m_root / "docs/x"));
}

TEST_F(ShellTest, FailuresStartNothing) {
    WriteFile(m_root / "docs/page.htm", "");
    struct Case {
        const char* verb;
        const char* file;
        const char* parameters;
        int code;
    } cases[] = {
        {"open", "missing.htm", nullptr, SE_ERR_FNF},
        {"open", "no/such/folder.htm", nullptr, SE_ERR_PNF},
        {"open", "", nullptr, SE_ERR_FNF},
        {"open", nullptr, nullptr, SE_ERR_FNF},
        {"print", "page.htm", nullptr, SE_ERR_NOASSOC},
        {"open", "page.htm", "--new-window", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        EXPECT_EQ(Code(ShellExecuteA(nullptr, c.verb, c.file, c.parameters, nullptr, 1)), c.code);
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    }
    // page.htm is still there, so this failure comes from the opener and not from the document.
    fs::remove(m_root / "bin/xdg-open");
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", "page.htm", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A started opener would run in its own process, so its log could appear a little later. The
    // pause gives one started by mistake, here or in the table above, time to show itself.
    usleep(100'000);
    EXPECT_FALSE(fs::exists(m_log));
}

} // namespace
