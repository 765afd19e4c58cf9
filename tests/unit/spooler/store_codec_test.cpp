// The store's text form: every field comes back as it went in, and a
// damaged store is refused whole.
#include "platform/spooler/store_codec.h"

#include <gtest/gtest.h>

namespace orvella::spool {
namespace {

// The values are picked to strain a text format: blanks, line breaks and tabs in a name, bytes
// above 127, empty texts, and a device mode with 0x00 and 0xFF in it.
StoreState Sample() {
    StoreState s;
    s.nextJobId = 42;
    s.defaultPrinter = "Orvella";
    s.monitors.push_back({"Tollvane", "Windows NT x86", "gannox.dll"});
    s.ports.push_back({"Tollvane1:", "Tollvane"});
    s.drivers.push_back({"Orvella", "Windows NT x86", 3, "/a b/unidrv.dll", "/a b/emf.gpd", ""});
    PrinterRecord p;
    // The name holds a literal "%20" beside real blanks, so the percent sign must be escaped too
    // or it would come back as a blank.
    p.name = "With blanks %20 and\nbreaks\t";
    p.port = "Tollvane1:";
    p.comment = "";
    p.attributes = 0x141;
    p.devMode = {0, 1, 0xFF, 0x7F, 0x20};
    s.printers.push_back(p);
    JobRecord j;
    j.id = 41;
    j.printer = p.name;
    j.document = "\xE6\x96\x87 100%";
    j.submittedMs = 1700000000123;
    j.status = 0x80;
    s.jobs.push_back(j);
    return s;
}

TEST(StoreCodecTest, RoundTripKeepsEveryField) {
    StoreState in = Sample();
    StoreState out;
    ASSERT_TRUE(DecodeStore(EncodeStore(in), out));
    // Comparing the two encodings covers the written fields that have no check of their own below.
    EXPECT_EQ(EncodeStore(out), EncodeStore(in));
    EXPECT_EQ(out.nextJobId, 42u);
    EXPECT_EQ(out.printers[0].name, in.printers[0].name);
    EXPECT_EQ(out.printers[0].devMode, in.printers[0].devMode);
    EXPECT_EQ(out.jobs[0].document, in.jobs[0].document);
    EXPECT_EQ(out.jobs[0].submittedMs, 1700000000123);
    EXPECT_EQ(out.drivers[0].configFile, "");
}

TEST(StoreCodecTest, DamagedStoresAreRefused) {
    const std::string good = EncodeStore(Sample());
    // Only the first match is replaced. The text looked for must occur in the encoded sample,
    // since replace throws when find comes back with npos; a change to Sample() may need a change
    // here.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each text is one step away from a good store, apart from the empty one and the bare header.
    // The hex digits 0001ff7f20 are the sample's device mode bytes 0, 1, 0xFF, 0x7F and 0x20.
    const std::string cases[] = {
        "",
        "orvella-spooler 2\n",
        good.substr(0, good.size() - 1),         // no final line break
        good.substr(0, good.size() / 2),         // cut off
        replaced("next-job 42", "next-job 4x2"), // not a number
        replaced("next-job 42", "next-job"),     // field missing
        replaced("port Tollvane1: Tollvane", "port Tollvane1: Tollvane extra"),
        replaced("port ", "pork "),           // unknown record
        replaced("%20", "%2"),                // broken escape
        replaced("0001ff7f20", "0001ff7f2"),  // odd hex
        replaced("0001ff7f20", "0001ff7f2g"), // not hex
        replaced("\nport", "\n\nport"),       // empty line
    };
    for (const std::string& text : cases) {
        StoreState state;
        // The 7 differs from the sample's 42, so a decoder that fills the state before it finds
        // the damage is caught.
        state.nextJobId = 7;
        EXPECT_FALSE(DecodeStore(text, state)) << text;
        EXPECT_EQ(state.nextJobId, 7u);
    }
}

TEST(StoreCodecTest, NextIdStaysAboveEveryJob) {
    StoreState in = Sample();
    // The sample's job has id 41, so a next id of 3 would one day hand out 41 again. The round
    // trip must raise it to 41 + 1 = 42.
    in.nextJobId = 3;
    StoreState out;
    ASSERT_TRUE(DecodeStore(EncodeStore(in), out));
    EXPECT_EQ(out.nextJobId, 42u);
}

} // namespace
} // namespace orvella::spool
