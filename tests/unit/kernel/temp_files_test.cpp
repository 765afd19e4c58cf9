/*
 * Checks the temporary folder's path and the naming of temporary files, including the sizes
 * reported for short buffers and the errors for unusable folders. The fixture points TMP at a
 * folder it creates, so the files land under the test's own root.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/temp_files.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// Points TMP at a folder of the test's own root.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TMP");
        // Remembered apart from the value, so that TearDown can unset a variable that was not
        // there.
        m_hadTmp = old != nullptr;
        m_oldTmp = old ? old : "";
        m_dir = m_root / "tmp";
        mkdir(m_dir.c_str(), 0700);
        setenv("TMP", m_dir.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadTmp)
            setenv("TMP", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMP");
    }

    orvella::test::TempRoot m_root;
    std::string m_dir;
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

TEST_F(TempFolder, TempPathEndsInSlashAndReportsTheSizeNeeded) {
    std::string expected = m_dir + "/";
    char small[4] = "abc";
    // On failure the result counts the NUL and the buffer stays untouched. On success it leaves
    // the NUL out, so a 10-character path gives 11 here and 10 below.
    EXPECT_EQ(GetTempPathA(sizeof small, small), expected.size() + 1);
    EXPECT_STREQ(small, "abc");
    char path[MAX_PATH];
    EXPECT_EQ(GetTempPathA(sizeof path, path), expected.size());
    EXPECT_EQ(std::string(path), expected);
}

TEST_F(TempFolder, UniqueZeroCreatesDistinctFilesOthersCreateNothing) {
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        char name[MAX_PATH];
        UINT number = GetTempFileNameA(m_dir.c_str(), "temp", 0, name);
        ASSERT_NE(number, 0u);
        struct stat st {};
        EXPECT_EQ(stat(name, &st), 0) << name;
        EXPECT_EQ(st.st_size, 0);
        // The prefix is cut to three characters, so "temp" becomes "tem".
        EXPECT_EQ(std::string(name).rfind(m_dir + "/tem", 0), 0u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 20u);

    char name[MAX_PATH];
    // A nonzero number is used as it is, in hex, and no file is made. The folder's trailing slash
    // is not doubled.
    EXPECT_EQ(GetTempFileNameA((m_dir + "/").c_str(), "ab", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::string(name), m_dir + "/ab1A2B.tmp");
    struct stat st {};
    EXPECT_NE(stat(name, &st), 0);
}

TEST_F(TempFolder, BadFolderAndOverlongNamesFail) {
    char name[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA((m_dir + "/missing").c_str(), "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // 250 characters are a valid folder name, but with the file name added the path no longer fits
    // in MAX_PATH.
    std::string deep = m_dir + "/" + std::string(250, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    EXPECT_EQ(GetTempFileNameA(deep.c_str(), "x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
}

} // namespace
