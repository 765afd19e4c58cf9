// The language library that the build puts in the program folder.
#include "components/rescompile/string_source.h"
#include "platform/resources/resources.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace {

const std::string kLibrary = std::string(ORVELLA_PROGRAM_DIR) + "/yamatolang.dll";
const std::string kSource = std::string(ORVELLA_SOURCE_DIR) + "/components/yamatolang/strings.txt";

// The printf conversions of text in order, "%%" included.
std::string Conversions(const std::string& text) {
    // A conversion runs from % to the next letter or second %, flags and widths included: "50%% of
    // %5d" gives "%%%5d".
    std::string found;
    for (std::size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i)) {
        std::size_t end = i + 1;
        // Bytes of UTF-8 characters can be negative as char, and isalpha is undefined for such
        // values without the cast.
        while (end < text.size() && !std::isalpha(static_cast<unsigned char>(text[end])) &&
               text[end] != '%')
            ++end;
        found += text.substr(i, end + 1 - i);
        // After a lone % at the end of the text, i is one past the size, where find returns npos
        // and the loop ends.
        i = end + 1;
    }
    return found;
}

class Yamatolang : public ::testing::Test {
  protected:
    void SetUp() override {
        m_module = LoadLibraryA(kLibrary.c_str());
        ASSERT_NE(m_module, nullptr) << kLibrary;
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, and then there is no module to
        // free.
        if (m_module)
            FreeLibrary(m_module);
    }
    std::string Load(UINT id) {
        char buffer[1024];
        return LoadStringA(m_module, id, buffer, sizeof buffer) > 0 ? buffer : "";
    }
    HMODULE m_module = nullptr;
};

TEST_F(Yamatolang, HoldsTheLocalizedTitle) {
    const std::string title = Load(57344);
    EXPECT_EQ(title.rfind("Orvella ", 0), 0u) << title;
    // Something must follow the prefix, so a title of just the program's name does not pass.
    EXPECT_GT(title.size(), std::string("Orvella ").size());
}

TEST_F(Yamatolang, HoldsEveryStringOfItsSource) {
    orvella::StringTable source;
    std::string error;
    ASSERT_TRUE(orvella::ParseStringSource(orvella::test::ReadFile(kSource), source, error))
        << error;
    // With an empty source the loop below would check nothing and the test would pass.
    ASSERT_FALSE(source.entries().empty());
    // The comparison runs from source to library, so a string found only in the library goes
    // unnoticed.
    for (const auto& e : source.entries())
        EXPECT_EQ(Load(e.id), e.text) << e.id;
}

// The viewer formats these strings with fixed arguments and splits the
// others into fields: a translation must keep both.
TEST_F(Yamatolang, KeepsConversionsAndFields) {
    struct Case {
        UINT id;
        const char* conversions;
        int lineBreaks;
    };
    // Line breaks are counted after the escapes became real newlines. Six breaks separate seven
    // fields, so a translation that drops one shifts the fields after it.
    const Case cases[] = {
        {128, "", 6},     {32803, "%d%d", 0}, {32804, "%d%d", 0}, {57655, "%d%d", 0},
        {57645, "%s", 0}, {57646, "%s", 0},   {57647, "", 0},     {57344, "", 0},
        {57607, "", 1},   {57664, "", 1},     {32787, "", 1},     {59392, "", 1},
    };
    for (const Case& c : cases) {
        const std::string text = Load(c.id);
        // Load gives "" for a missing string, which would satisfy a case expecting no conversions
        // and no breaks.
        ASSERT_FALSE(text.empty()) << c.id;
        EXPECT_EQ(Conversions(text), c.conversions) << c.id << ": " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), c.lineBreaks) << c.id;
    }
}

} // namespace
