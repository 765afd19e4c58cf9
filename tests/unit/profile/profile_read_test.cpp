/*
 * Checks the profile reading calls against tables of small INI texts. Each row is written to a new
 * ProfileFile, read back with one call and compared with the expected result; the rows that fill a
 * buffer also check the returned length and a guard byte behind the buffer. Giving a section and
 * key reads one value as text or as an integer, while a null key lists a section's keys and a null
 * section lists the sections. Missing files and null arguments are checked outside the tables.
 */
#include "platform/kernel/last_error.h"
#include "platform/profile/profile.h"
#include "tests/unit/profile/profile_file.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using orvella::test::ProfileFile;

struct StringCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    const char* defaultValue;
    // Counts the closing NUL, so "abcdef" read with size 4 gives "abc".
    DWORD size;
    // Its length is also the expected return value, which leaves out the NUL.
    std::string expected;
};

// Blanks around a value go first, then one pair of matching quotes, so blanks inside the quotes
// survive and ""q"" keeps its inner pair. Quotes that do not match stay. For repeated sections or
// keys the first one counts, whatever its case.
TEST(ProfileRead, StringValuesFollowTheWindowsRules) {
    const std::vector<StringCase> cases = {
        {"plain", "[S]\nk=v\n", "S", "k", "d", 64, "v"},
        {"names ignore case", "[SeC]\nKeY=v\n", "sEc", "kEy", "d", 64, "v"},
        {"blanks around name and value", "[S]\n  k \t=  v w \t\n", "S", "k", "d", 64, "v w"},
        {"blanks around the header", "  [ S ]  \nk=v\n", "S", "k", "d", 64, "v"},
        {"blanks around the arguments", "[S]\nk=v\n", " S ", " k ", "d", 64, "v"},
        {"double quotes", "[S]\nk=\"  q  \"\n", "S", "k", "d", 64, "  q  "},
        {"single quotes", "[S]\nk= 'q' \n", "S", "k", "d", 64, "q"},
        {"one pair only", "[S]\nk=\"\"q\"\"\n", "S", "k", "d", 64, "\"q\""},
        {"unmatched quotes", "[S]\nk=\"q'\n", "S", "k", "d", 64, "\"q'"},
        {"a lone quote", "[S]\nk=\"\n", "S", "k", "d", 64, "\""},
        {"equals sign in the value", "[S]\nk=a=b\n", "S", "k", "d", 64, "a=b"},
        {"CRLF lines", "[S]\r\nk=v\r\nj=w\r\n", "S", "j", "d", 64, "w"},
        {"last line without a line end", "[S]\nk=v", "S", "k", "d", 64, "v"},
        {"empty value is not missing", "[S]\nk=\n", "S", "k", "d", 64, ""},
        {"UTF-8 passes through", "[Grüße]\nnäme=wert ü\n", "Grüße", "näme", "d", 64, "wert ü"},
        {"UTF-8 mark before the first section", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "d", 64, "v"},
        {"first section wins", "[S]\nk=1\n[T]\n[s]\nk=2\n", "S", "k", "d", 64, "1"},
        {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", "d", 64, "1"},
        {"lines without '=' are skipped", "[S]\nnoise\nk=v\n", "S", "k", "d", 64, "v"},
        {"comment is no key", "[S]\n;k=v\n", "S", "k", "d", 64, "d"},
        {"key of another section", "[A]\nk=v\n[B]\n", "B", "k", "d", 64, "d"},
        {"key before any section", "k=v\n[S]\n", "S", "k", "d", 64, "d"},
        {"missing section", "[A]\nk=v\n", "S", "k", "d", 64, "d"},
        {"default loses trailing blanks only", "", "S", "k", "  d \t ", 64, "  d"},
        {"default NULL", "", "S", "k", nullptr, 64, ""},
        {"value cut to size - 1", "[S]\nk=abcdef\n", "S", "k", "d", 4, "abc"},
        {"default cut to size - 1", "", "S", "k", "xyz", 3, "xy"},
        {"size 1 holds the NUL alone", "[S]\nk=abc\n", "S", "k", "d", 1, ""},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile file;
        file.Put(c.text);
        // The one byte more than the call is told about must still be '#' afterwards.
        std::vector<char> out(c.size + 1, '#');
        DWORD n = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, out.data(), c.size,
                                           file.path.c_str());
        EXPECT_EQ(n, c.expected.size());
        // Reading up to the first NUL also shows that a shortened value was terminated.
        EXPECT_EQ(std::string(out.data()), c.expected);
        EXPECT_EQ(out[c.size], '#') << "wrote past the buffer";
    }
}

TEST(ProfileRead, MissingFileGivesTheDefaultAndFileNotFound) {
    ProfileFile file;
    char out[16];
    // Cleared first, so the error checked below must come from the read.
    SetLastError(ERROR_SUCCESS);
    // The trailing blank of the default is dropped, which makes the length 4 and not 5.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt ", out, sizeof out, file.path.c_str()), 4u);
    EXPECT_STREQ(out, "dflt");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 9, file.path.c_str()), 9u);
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", nullptr, 16, file.path.c_str()), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Digits are read up to the first character that does not fit, so "12abc" gives 12 and "abc" gives
// 0. Only an empty or blank value falls back to the default 7. A leading zero does not mean octal,
// but 0x means hexadecimal. Results wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
TEST(ProfileRead, IntegersTakeTheLeadingDigits) {
    const std::vector<std::pair<std::string, UINT>> cases = {
        {"12", 12u},
        {"12abc", 12u},
        {"abc", 0u},
        {"", 7u},
        {"   ", 7u},
        {"-45", static_cast<UINT>(-45)},
        {"+9", 9u},
        {" 42 ", 42u},
        {"\"13\"", 13u},
        {"010", 10u},
        {"0x1A", 26u},
        {"0X1f", 31u},
        {"-0x10", static_cast<UINT>(-16)},
        {"0x", 0u},
        {"- 5", 0u},
        {"12632256", 12632256u},
        {"4294967297", 1u},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE("value '" + value + "'");
        ProfileFile file;
        file.Put("[S]\nk=" + value + "\n");
        // Asks for "K" where the file has "k", so the integer call must ignore case too.
        EXPECT_EQ(GetPrivateProfileIntA("S", "K", 7, file.path.c_str()), expected);
    }
    ProfileFile file;
    file.Put("[S]\n");
    // The section is there but the key is not, and the default -1 comes back in its unsigned form.
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", -1, file.path.c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(GetPrivateProfileIntA(nullptr, "k", 3, file.path.c_str()), 3u);
}

struct ListCase {
    const char* what;
    const char* section; // nullptr lists the sections
    const char* defaultValue;
    DWORD size;
    std::string expected; // the bytes up to and including the list's end
    // Kept apart from expected because that text includes the closing NULs, which the count leaves
    // out.
    DWORD returned;
};

// A list that fits is returned whole: "A" and "B" with their NULs and the closing one need 5
// bytes, and size 5 returns 4. If it does not fit, size - 2 characters are kept and two NULs
// follow. Size 4 therefore keeps "A" and its NUL and returns 2, and a cut may fall inside a name,
// as when "bb" becomes "b" at size 5.
TEST(ProfileRead, NameListsEndInTwoNulsAndAreCutToSizeMinusTwo) {
    using namespace std::string_literals;
    // Holds a second [a] and a second A key, which must not be listed again, a comment that is no
    // key, and a section without keys. The key d must not appear either, since only the first of
    // the two sections is read.
    const std::string text = "[A]\na=1\nbb=2\n;c=3\nA=4\n[B]\n[a]\nd=5\n";
    // The s suffix keeps what follows an embedded NUL; a plain literal would end at the first one.
    const std::vector<ListCase> cases = {
        {"sections, each once", nullptr, "d", 64, "A\0B\0\0"s, 4},
        {"sections, exact fit", nullptr, "d", 5, "A\0B\0\0"s, 4},
        {"sections, cut", nullptr, "d", 4, "A\0\0\0"s, 2},
        {"keys of the first section", "a", "d", 64, "a\0bb\0\0"s, 5},
        {"keys, cut inside a name", "A", "d", 5, "a\0b\0\0"s, 3},
        {"keys, cut after a name", "A", "d", 4, "a\0\0\0"s, 2},
        {"keys, size 2", "A", "d", 2, "\0\0"s, 0},
        {"keys of an empty section", "B", "d", 64, "\0\0"s, 0},
        {"missing section gives the default", "X", "dflt  ", 64, "dflt\0\0"s, 4},
        {"missing section, empty default", "X", nullptr, 64, "\0\0"s, 0},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile file;
        file.Put(text);
        std::vector<char> out(c.size + 1, '#');
        DWORD n = GetPrivateProfileStringA(c.section, nullptr, c.defaultValue, out.data(), c.size,
                                           file.path.c_str());
        EXPECT_EQ(n, c.returned);
        // Compared by length, since the NULs inside the list are part of the result.
        EXPECT_EQ(std::string(out.data(), c.expected.size()), c.expected);
        EXPECT_EQ(out[c.size], '#') << "wrote past the buffer";
    }
    ProfileFile missing;
    // Filled with '#' so that the two NULs checked below must have been written by the call.
    char out[8] = "#######";
    // A missing file gives an empty section list, and the default "d" is not used.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "d", out, 8, missing.path.c_str()), 0u);
    EXPECT_EQ(std::string(out, 2), "\0\0"s);
}

} // namespace
