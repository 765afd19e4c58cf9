/*
 * Tests the wildcard matcher alone, then the search through a real folder that FindFirstFileA,
 * FindNextFileA and FindClose perform. The FindFolder fixture builds the same small folder anew
 * for each of its tests, and List() runs one search from start to close. The failure test calls
 * the functions directly, because List() turns a failed start into an empty result.
 */
#include "platform/kernel/find_file.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/wildcard.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Letter case is ignored, and a dot in the pattern is not always literal: "*.*" also matches
// "noext", and "*." matches only names without a dot. A '?' may match nothing before a dot or at
// the end, so "file?.txt" takes "file.txt", but in mid-name it needs a character other than a dot:
// "a?c" takes neither "ac" nor "a.c".
TEST(Wildcard, FollowsTheWindowsRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything.at.all", true},
        {"*", "", true},
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.*", "a.b.c", true},
        {"*.emf", "000120000.emf", true},
        {"*.emf", "PAGE.EMF", true},
        {"*.emf", "page.emf.bak", false},
        {"*.emf", "a.emf.emf", true},
        {"*.emf", "pageemf", false},
        {"*.SPL", "00012.spl", true},
        {"~emf*.tmp", "~EMF1A.TMP", true},
        {"~emf*.tmp", "x~emf1.tmp", false},
        {"a?c", "abc", true},
        {"a?c", "a.c", false},
        {"a?c", "ac", false},
        {"file?.txt", "file1.txt", true},
        {"file?.txt", "file.txt", true},
        {"file??", "file", true},
        {"file??", "file123", false},
        {"*.", "readme", true},
        {"*.", "readme.txt", false},
        {"*.", "a.b", false},
        {"readme.*", "readme", true},
        {"readme.*", "readme.md", true},
        {"*a*b", "xaybzb", true},
        {"*a*b", "xaybz", false},
        {"abc", "ABC", true},
        {"abc", "abcd", false},
        {"", "", true},
        {"", "a", false},
        {"\xc3\xa4*", "\xc3\xa4x", true},
        {"\xc3\xa4", "\xc3\x84", false},
    };
    // "*a*b" against "xaybzb" needs a retry: the first b after the a is not the end of the name,
    // so the second star has to stretch over "ybz". The last two rows show that bytes outside
    // ASCII are compared exactly.
    for (const Case& c : cases)
        EXPECT_EQ(orvella::MatchWildcard(c.pattern, c.name), c.match)
            << '"' << c.pattern << "\" vs \"" << c.name << '"';
}

class FindFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = m_root / "work";
        mkdir(m_dir.c_str(), 0700);
        // A folder whose name looks like a file, so "*.emf" must return it and mark it by its
        // attribute.
        mkdir((m_dir + "/sub.emf").c_str(), 0700);
        orvella::test::WriteFile(m_dir + "/b.EMF", "12345");
        orvella::test::WriteFile(m_dir + "/A.emf", "1");
        orvella::test::WriteFile(m_dir + "/c.txt", "");
        orvella::test::WriteFile(m_dir + "/option.ini", "x");
    }

    std::vector<WIN32_FIND_DATAA> List(const std::string& pattern) {
        std::vector<WIN32_FIND_DATAA> out;
        WIN32_FIND_DATAA data{};
        // The first call already delivers an entry, hence the do-while: the entry is stored before
        // the next is asked for.
        HANDLE h = FindFirstFileA((m_dir + "/" + pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE)
            return out;
        do
            out.push_back(data);
        while (FindNextFileA(h, &data));
        // FindNextFileA returns FALSE for the end and for errors alike, and only the code tells
        // them apart. It is read before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return out;
    }

    static std::vector<std::string> Names(const std::vector<WIN32_FIND_DATAA>& found) {
        std::vector<std::string> names;
        for (const auto& f : found)
            names.push_back(f.cFileName);
        return names;
    }

    orvella::test::TempRoot m_root;
    std::string m_dir;
};

TEST_F(FindFolder, ListsMatchesSortedWithoutRegardToCase) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(List("*.emf")), (V{"A.emf", "b.EMF", "sub.emf"}));
    // The entries "." and ".." are listed like others when the pattern matches them, so a caller
    // walking down folders has to skip them.
    EXPECT_EQ(Names(List("*")), (V{".", "..", "A.emf", "b.EMF", "c.txt", "option.ini", "sub.emf"}));
    EXPECT_EQ(Names(List("*.*")), Names(List("*")));
    // The name comes back as it is on disk, not as the pattern spells it.
    EXPECT_EQ(Names(List("OPTION.INI")), (V{"option.ini"}));
}

TEST_F(FindFolder, ReportsAttributesAndSizes) {
    auto found = List("*.emf");
    // The indexes below rely on the sorted order A.emf, b.EMF, sub.emf, so a wrong count must stop
    // the test here.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1].nFileSizeLow, 5u);
    EXPECT_EQ(found[1].nFileSizeHigh, 0u);
    EXPECT_EQ(found[1].dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(found[1].ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_EQ(found[2].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found[2].nFileSizeLow, 0u);
}

TEST_F(FindFolder, FailuresHaveTheWindowsCodes) {
    WIN32_FIND_DATAA data{};
    // Finding nothing at the start is ERROR_FILE_NOT_FOUND; ERROR_NO_MORE_FILES is for a search
    // that has given at least one entry.
    EXPECT_EQ(FindFirstFileA((m_dir + "/*.bmp").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA((m_dir + "/missing/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA((m_dir + "/").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A made-up value, not a handle from FindFirstFileA.
    EXPECT_FALSE(FindNextFileA(reinterpret_cast<HANDLE>(0x42), &data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

} // namespace
