// The driver's printer description: the installed emf.gpd gives the default
// device mode; malformed descriptions are refused; a caller's device mode is
// taken as far as the driver offers it.
#include "platform/spooler/driver_model.h"
#include "tests/support/temp_root.h"
#include "tests/unit/spooler/spooler_fixture.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace orvella::test {
namespace {

using namespace orvella::spool;
namespace fs = std::filesystem;

// Copies the public part out of the byte vector, which must hold at least sizeof(DEVMODEA) bytes.
// Copying avoids reading raw bytes through a structure pointer.
DEVMODEA Public(const std::vector<BYTE>& devMode) {
    DEVMODEA dm;
    std::memcpy(&dm, devMode.data(), sizeof dm);
    return dm;
}

// The installed layout: emf.gpd in the driver folder, the shared files in "3".
DriverModel InstalledModel(const TempRoot& root) {
    fs::create_directories(root / "drivers/3");
    fs::copy_file(ProgramFile("winxp/emf.gpd"), root / "drivers/emf.gpd");
    fs::copy_file(ProgramFile("STDNAMES.GPD"), root / "drivers/3/STDNAMES.GPD");
    fs::copy_file(ProgramFile("UNIRES.DLL"), root / "drivers/3/UNIRES.DLL");
    DriverModel model;
    // EXPECT and not ASSERT, because the fatal macros return without a value and so do not compile
    // in a function that returns one. After a failed load the caller still gets the model and its
    // own checks report the rest.
    EXPECT_TRUE(LoadDriverModel(root / "drivers/emf.gpd", model));
    return model;
}

TEST(DriverModelTest, InstalledDescriptionGivesTheDefaultDeviceMode) {
    TempRoot root;
    DriverModel model = InstalledModel(root);
    ASSERT_EQ(model.papers.size(), 6u);
    EXPECT_EQ(model.papers[model.paper].name, "A4"); // from the resource library
    EXPECT_TRUE(model.landscape);
    // This tells what the driver offers, not what is preset: the default device mode below still
    // has reverse off and pages-per-sheet code 0, the first of the codes listed here.
    EXPECT_TRUE(model.reverse);
    EXPECT_EQ(model.pagesPerSheetCodes, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    std::vector<BYTE> bytes = DefaultDevMode(model, std::string(40, 'P'));
    // 156 bytes of public structure followed by 708 bytes of driver data, the same two numbers
    // that dmSize and dmDriverExtra must report below.
    ASSERT_EQ(bytes.size(), 156u + 708u);
    DEVMODEA dm = Public(bytes);
    // dmDeviceName has room for 32 bytes, so a name of 40 letters is cut to 31 and the terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(dm.dmDeviceName)), std::string(31, 'P'));
    EXPECT_EQ(dm.dmSpecVersion, 0x0401);
    EXPECT_EQ(dm.dmDriverVersion, 0x0502);
    EXPECT_EQ(dm.dmSize, 156);
    EXPECT_EQ(dm.dmDriverExtra, 708);
    EXPECT_EQ(dm.dmFields, 0x0201FF53u);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is A4, 210 by 297 mm.
    EXPECT_EQ(dm.dmPaperWidth, 2100);
    EXPECT_EQ(dm.dmPaperLength, 2970);
    EXPECT_EQ(dm.dmPrintQuality, 600);
    EXPECT_EQ(dm.dmYResolution, 600);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm.dmFormName), "A4");
    EXPECT_EQ(dm.dmDefaultSource, 15);
    EXPECT_EQ(dm.dmColor, 2);
    EXPECT_EQ(dm.dmTTOption, 3);
    EXPECT_EQ(dm.dmNup, 1u);
    EXPECT_EQ(dm.dmICMMethod, 1u);
    EXPECT_EQ(dm.dmICMIntent, 2u);
    EXPECT_EQ(dm.dmMediaType, 256u);
    DriverLayout layout = ReadDriverLayout(bytes);
    EXPECT_FALSE(layout.reverse);
    EXPECT_EQ(layout.pagesPerSheetCode, 0);
}

TEST(DriverModelTest, MalformedDescriptionsAreRefused) {
    // The three pieces form the smallest description the table accepts. The page size is in master
    // units: 9921 at 1200 to the inch is 8.2675 inches, or 210 mm, the width of A4.
    const std::string resolution = "*Feature: Resolution\n{\n*DefaultOption: R\n*Option: R\n{\n"
                                   "*DPI: PAIR(300, 300)\n}\n}\n";
    const std::string paper = "*Feature: PaperSize\n{\n*DefaultOption: P\n*Option: P\n{\n"
                              "*OptionID: 9\n*Name: \"A4\"\n*PageDimensions: PAIR(9921, 14031)\n"
                              "}\n}\n";
    const std::string units = "*MasterUnits: PAIR(1200, 1200)\n";
    // Takes its text by value, so the shared piece stays as it is for the next case. If the wanted
    // text is not found, replace throws, so a mistyped pattern cannot pass unnoticed as an
    // unchanged description.
    auto named = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        bool ok;
    };
    // The first row proves that the pieces are good together, so a refusal further down comes from
    // the one thing that row leaves out, changes or adds.
    const Case cases[] = {
        {units + resolution + paper, true},
        {resolution + paper, false}, // no master units
        {units + paper, false},      // no resolution
        {units + resolution, false}, // no paper
        {units + resolution + named(paper, "*DefaultOption: P", "*DefaultOption: Q"), false},
        {units + resolution + named(paper, "PAIR(9921, 14031)", "PAIR(9921)"), false},
        {units + resolution + named(paper, "*OptionID: 9", "*OptionID: nine"), false},
        {units + resolution + named(paper, "*Name: \"A4\"", ""), false}, // no name anywhere
        {units + resolution + paper.substr(0, paper.size() - 2), false}, // block not closed
        {units + resolution + paper + "}\n", false},                     // brace too many
        {units + resolution + paper +
             "*Feature: PagesPerSheet\n{\n*DefaultOption: ONE_UP\n"
             "*Option: ONE_UP\n{\n}\n*Option: THREE_UP\n{\n}\n}\n",
         false}, // a count it has no code for
        {units + "*Name: \"open quote\n" + resolution + paper, false},
    };
    for (const Case& c : cases) {
        GpdEntry root;
        DriverModel model;
        // A description can fail in the parser, as with an open block, or later when the model is
        // built, as with a missing paper. The lookup returns an empty name for any resource
        // number, so a paper without *Name has nowhere else to get one.
        bool ok = ParseGpdText(c.text, root) && DriverModelFromGpd(
                                                    root, [](int) { return std::string(); }, model);
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(DriverModelTest, IncludesAndMacros) {
    TempRoot root;
    fs::create_directories(root / "d/3");
    // The shared file lies in the "3" folder below the including file, while the include gives
    // just its name, so reading it shows that this folder is searched.
    WriteFile(root / "d/3/NAMES.GPD", "*Macros: M\n{\n    PAPER: 11\n}\n");
    WriteFile(root / "d/main.gpd", "*Include: \"NAMES.GPD\"\n*Value: =PAPER\n*Other: =UNKNOWN\n");
    GpdEntry entry;
    ASSERT_TRUE(ReadGpdFile(root / "d/main.gpd", entry));
    EXPECT_EQ(entry.ChildValue("Value"), "11");
    // A macro nobody defined is not an error: its text stays as written, with the equals sign.
    EXPECT_EQ(entry.ChildValue("Other"), "=UNKNOWN");
    // A file that includes itself has to end in a refusal and not in endless reading.
    WriteFile(root / "d/loop.gpd", "*Include: \"loop.gpd\"\n");
    EXPECT_FALSE(ReadGpdFile(root / "d/loop.gpd", entry));
    WriteFile(root / "d/missing.gpd", "*Include: \"NONE.GPD\"\n");
    EXPECT_FALSE(ReadGpdFile(root / "d/missing.gpd", entry));
    // Seen from the folder of escape.gpd this path leads to main.gpd, which was read without
    // trouble above, yet the include is refused.
    WriteFile(root / "d/escape.gpd", "*Include: \"../d/main.gpd\"\n");
    EXPECT_FALSE(ReadGpdFile(root / "d/escape.gpd", entry));
}

TEST(DriverModelTest, CallersDeviceModeIsTakenAsFarAsTheDriverOffersIt) {
    TempRoot root;
    DriverModel model = InstalledModel(root);
    const std::vector<BYTE> base = DefaultDevMode(model, "Orvella");
    struct Case {
        DWORD fields;
        SHORT orientation, paper, quality, yResolution;
        SHORT wantOrientation, wantPaper, wantQuality, wantWidth;
    };
    // A value counts when its bit is set in dmFields and the driver offers it; otherwise the base
    // value stays. Letter gives width 2159, while paper 70 leaves A4 and 2100. With no bits set,
    // landscape, Letter and 300 dpi are all ignored. The two resolutions are judged together: 300
    // by 300 is taken, 300 by 600 leaves 600. Landscape does not swap the paper's width and
    // length.
    const Case cases[] = {
        {DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 0, 0, DMORIENT_LANDSCAPE, 9, 600, 2100},
        {DM_ORIENTATION, 3, 0, 0, 0, DMORIENT_PORTRAIT, 9, 600, 2100},
        {DM_PAPERSIZE, 0, DMPAPER_LETTER, 0, 0, DMORIENT_PORTRAIT, 1, 600, 2159},
        {DM_PAPERSIZE, 0, 70, 0, 0, DMORIENT_PORTRAIT, 9, 600, 2100}, // not offered
        {0, DMORIENT_LANDSCAPE, DMPAPER_LETTER, 300, 300, DMORIENT_PORTRAIT, 9, 600, 2100},
        {DM_PRINTQUALITY | DM_YRESOLUTION, 0, 0, 300, 300, DMORIENT_PORTRAIT, 9, 300, 2100},
        {DM_PRINTQUALITY | DM_YRESOLUTION, 0, 0, 300, 600, DMORIENT_PORTRAIT, 9, 600, 2100},
    };
    for (const Case& c : cases) {
        // Only the public structure is given, with dmDriverExtra zero. The merged mode must still
        // have the full size of the base, driver part included.
        DEVMODEA given{};
        given.dmSize = sizeof given;
        given.dmFields = c.fields;
        given.dmOrientation = c.orientation;
        given.dmPaperSize = c.paper;
        given.dmPrintQuality = c.quality;
        given.dmYResolution = c.yResolution;
        std::vector<BYTE> merged;
        ASSERT_TRUE(
            MergeDevMode(model, base, reinterpret_cast<BYTE*>(&given), sizeof given, merged));
        DEVMODEA dm = Public(merged);
        EXPECT_EQ(dm.dmOrientation, c.wantOrientation) << c.fields;
        EXPECT_EQ(dm.dmPaperSize, c.wantPaper) << c.fields;
        EXPECT_EQ(dm.dmPrintQuality, c.wantQuality) << c.fields;
        EXPECT_EQ(dm.dmPaperWidth, c.wantWidth) << c.fields;
        EXPECT_EQ(merged.size(), base.size());
    }

    // The driver part is taken when it is the driver's and holds valid settings.
    std::vector<BYTE> own = base;
    ASSERT_TRUE(WriteDriverLayout(own, {true, 5}));
    std::vector<BYTE> merged;
    ASSERT_TRUE(MergeDevMode(model, base, own.data(), own.size(), merged));
    EXPECT_TRUE(ReadDriverLayout(merged).reverse);
    EXPECT_EQ(ReadDriverLayout(merged).pagesPerSheetCode, 5);
    // Puts 9 in the byte of the pages-per-sheet code, past the highest code the driver offers, 5.
    // The merge still succeeds but the code comes back as 0, so a bad driver setting does not cost
    // the caller the rest of the device mode.
    std::memset(own.data() + 156 + kPagesPerSheetOffset, 9, 1);
    ASSERT_TRUE(MergeDevMode(model, base, own.data(), own.size(), merged));
    EXPECT_EQ(ReadDriverLayout(merged).pagesPerSheetCode, 0);

    // A structure whose sizes do not add up is refused outright, unlike a single value the driver
    // does not offer. Here dmSize says 100 where the public part has 156 bytes.
    DEVMODEA wrong{};
    wrong.dmSize = 100;
    EXPECT_FALSE(MergeDevMode(model, base, reinterpret_cast<BYTE*>(&wrong), sizeof wrong, merged));
    wrong.dmSize = sizeof wrong;
    // The public size is right this time, but the length passed ends where the 10 extra bytes
    // would begin.
    wrong.dmDriverExtra = 10; // claimed but not there
    EXPECT_FALSE(MergeDevMode(model, base, reinterpret_cast<BYTE*>(&wrong), sizeof wrong, merged));
}

} // namespace
} // namespace orvella::test
