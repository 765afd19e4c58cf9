/*
 * Checks the text form of a registry tree in both directions. One test builds a tree of awkward
 * names and data, serializes it, parses the text and compares the two trees node by node. The
 * other feeds the parser malformed texts that it must refuse, then a few unusual ones that it must
 * accept, among them keys and values repeated in another case.
 */
#include "platform/registry/hive_format.h"

#include <gtest/gtest.h>

namespace {

using orvella::RegNode;

// Compares names, types, data and the order of values and children, going down recursively. The
// counts are compared first, so the loops can index both trees with one index.
bool SameTree(const RegNode& a, const RegNode& b) {
    if (a.name != b.name || a.values.size() != b.values.size() ||
        a.children.size() != b.children.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || a.values[i].type != b.values[i].type ||
            a.values[i].data != b.values[i].data)
            return false;
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!SameTree(a.children[i], b.children[i]))
            return false;
    return true;
}

TEST(HiveFormat, KeepsEveryByteOfNamesAndData) {
    RegNode root;
    // The length is given because the data ends in a zero byte that a plain literal would lose: 12
    // letters and the zero make 13.
    root.SetValue("", 1, std::string("root default\0", 13));
    // Tab, percent sign and a byte above 127 are awkward in a text whose fields are split by tabs
    // and whose escapes start with a percent sign.
    RegNode& key = root.AddChild("Tab\tand %25 and \xE9");
    key.SetValue("name\\with\\backslashes\nand newline", 7, std::string("a\0b\0\0", 5));
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    key.SetValue("binary", 3, allBytes);
    key.AddChild("Empty");
    // The largest 32-bit type together with empty data: both ends of what a value can hold.
    root.AddChild("Second").AddChild("Deep").SetValue("d", 0xFFFFFFFF, "");

    std::string text = orvella::SerializeHive(root);
    RegNode back;
    ASSERT_TRUE(orvella::ParseHive(text, &back));
    EXPECT_TRUE(SameTree(root, back));
    // Every record is one line: nothing in the data breaks one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
}

TEST(HiveFormat, RefusesWhatIsNotAHive) {
    const char* bad[] = {
        "not a hive\n",
        "orvella registry 2\n",
        "orvella registry 1\nX\tsomething\n",
        "orvella registry 1\nK\t\n",                    // empty path
        "orvella registry 1\nK\ta\\\\b\n",              // empty part
        "orvella registry 1\nK\ta\tb\n",                // too many fields
        "orvella registry 1\nV\tname\t1x\tdata\n",      // type not a number
        "orvella registry 1\nV\tname\t99999999999\t\n", // type out of range
        "orvella registry 1\nV\tname\t1\t%4\n",         // cut escape
        "orvella registry 1\nV\tname\t1\t%zz\n",
        "orvella registry 1\nV\tna\rme\t1\t\n", // raw control byte
    };
    for (const char* text : bad) {
        // A new root for each text, so nothing parsed from one can influence the next.
        RegNode root;
        EXPECT_FALSE(orvella::ParseHive(text, &root)) << text;
    }
    RegNode root;
    // An empty text and a header without its line end both count as an empty hive.
    EXPECT_TRUE(orvella::ParseHive("", &root));
    EXPECT_TRUE(orvella::ParseHive("orvella registry 1", &root));
    // Keys differ only in case: one key, the first spelling, the later value.
    ASSERT_TRUE(orvella::ParseHive(
        "orvella registry 1\nK\tKey\nV\tv\t4\t%01\nK\tKEY\nV\tV\t4\t%02\n", &root));
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].name, "Key");
    ASSERT_EQ(root.children[0].values.size(), 1u);
    // The second record reaches the same key and value through another spelling and replaces the
    // data 01 with 02.
    EXPECT_EQ(root.children[0].values[0].data, "\x02");
}

} // namespace
