/*
 * Tests the storing of raw bytes as hexadecimal text in a profile file and the way back. One test
 * writes byte blocks and checks both the text in the file and the bytes read again. The other puts
 * damaged text into the file directly and checks that the read fails with the right error and
 * leaves the caller's buffer untouched. The text has two upper-case digits per byte, then two for
 * the low byte of the sum.
 */
#include "platform/kernel/last_error.h"
#include "platform/profile/profile.h"
#include "tests/unit/profile/profile_file.h"

#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using orvella::test::ProfileFile;

std::string ReadRaw(const ProfileFile& file, const char* key) {
    char out[512];
    // An absent key and an empty value both come back as "", because the default is empty too.
    GetPrivateProfileStringA("S", key, "", out, sizeof out, file.path.c_str());
    return out;
}

TEST(ProfileStruct, RoundTripsWithUpperCaseHexAndAChecksum) {
    ProfileFile file;
    std::array<BYTE, 60> font{};
    EXPECT_TRUE(WritePrivateProfileStructA("S", "Zero", font.data(), 60, file.path.c_str()));
    // 60 bytes give 120 digits and the checksum two more, hence 122.
    EXPECT_EQ(ReadRaw(file, "Zero"), std::string(122, '0'));

    std::iota(font.begin(), font.end(), BYTE{0xC0}); // 0xC0 ... 0xFB, wrapping sum
    EXPECT_TRUE(WritePrivateProfileStructA("S", "Font", font.data(), 60, file.path.c_str()));
    std::string text = ReadRaw(file, "Font");
    ASSERT_EQ(text.size(), 122u);
    EXPECT_EQ(text.substr(0, 6), "C0C1C2");
    EXPECT_EQ(text.substr(118), "FBEA"); // sum 13290 = 0x33EA
    std::array<BYTE, 60> back{};
    EXPECT_TRUE(GetPrivateProfileStructA("S", "Font", back.data(), 60, file.path.c_str()));
    EXPECT_EQ(back, font);

    // Bytes summing to 300 end in 2C.
    const BYTE pair[2] = {200, 100};
    EXPECT_TRUE(WritePrivateProfileStructA("S", "Pair", pair, 2, file.path.c_str()));
    EXPECT_EQ(ReadRaw(file, "Pair"), "C8642C");

    EXPECT_TRUE(WritePrivateProfileStructA("S", "Pair", nullptr, 0, file.path.c_str()));
    EXPECT_EQ(ReadRaw(file, "Pair"), "");
}

TEST(ProfileStruct, DamagedValuesFailAndLeaveTheDestination) {
    struct Case {
        const char* what;
        const char* value;
        UINT size;
        DWORD error;
    };
    // With size 2 the reader wants exactly six digits, four of data and two of checksum.
    const std::vector<Case> cases = {
        {"too short", "C864", 2, ERROR_INVALID_DATA},
        {"too long", "C8642C00", 2, ERROR_INVALID_DATA},
        {"odd length", "C8642", 2, ERROR_INVALID_DATA},
        {"read with another size", "C8642C", 1, ERROR_INVALID_DATA},
        {"wrong checksum", "C8642D", 2, ERROR_INVALID_DATA},
        {"not hexadecimal", "C8G42C", 2, ERROR_INVALID_DATA},
        {"missing key", nullptr, 2, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile file;
        file.Put(c.value ? std::string("[S]\nv=") + c.value + "\n" : "[S]\n");
        std::array<BYTE, 4> out;
        // The buffer is larger than the sizes asked for, so the pattern shows both a partly
        // decoded value and a write past the end.
        out.fill(0xAB);
        EXPECT_FALSE(GetPrivateProfileStructA("S", "v", out.data(), c.size, file.path.c_str()));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(out, (std::array<BYTE, 4>{0xAB, 0xAB, 0xAB, 0xAB}));
    }
    // Lower-case digits and blanks around the value are accepted.
    ProfileFile file;
    file.Put("[S]\nv=  c8642c  \n");
    BYTE out[2] = {};
    EXPECT_TRUE(GetPrivateProfileStructA("S", "v", out, 2, file.path.c_str()));
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 100);
}

} // namespace
