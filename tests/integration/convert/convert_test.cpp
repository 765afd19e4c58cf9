// orvella-convert as the user runs it: its options, one BMP file per input,
// a folder for several, and its exit status with a line per failure.
#include "components/orvella-convert/convert_options.h"
#include "platform/dib/bitmap_info.h"
#include "platform/gdi/gdi.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvella::convert::ConvertOptions;
using orvella::convert::ParseConvertOptions;
using orvella::test::ChildProcess;
using orvella::test::ReadFile;
using orvella::test::TempRoot;

TEST(ConvertOptions, WellFormedLines) {
    // The numbers stay 0 where an option is not given. One value for --dpi sets both directions,
    // "200x100.5" sets them apart. "800x0" is a valid size with one side left open. Smoothing is
    // on unless it is switched off.
    struct Case {
        std::vector<std::string> args;
        float xdpi, ydpi;
        bool size;
        int width, height, bits, method;
        bool gray, antialias;
    } cases[] = {
        {{"a.emf", "-o", "a.bmp"}, 0, 0, false, 0, 0, 0, 0, false, true},
        {{"--dpi", "150", "a.emf", "-o", "a.bmp"}, 150, 150, false, 0, 0, 0, 0, false, true},
        {{"--dpi", "200x100.5", "a.emf", "-o", "a.bmp"},
         200,
         100.5f,
         false,
         0,
         0,
         0,
         0,
         false,
         true},
        {{"--size", "800x0", "a.emf", "-o", "a.bmp"}, 0, 0, true, 800, 0, 0, 0, false, true},
        {{"--bits", "8", "--gray", "--method", "1", "--no-antialias", "a.emf", "-o", "a.bmp"},
         0,
         0,
         false,
         0,
         0,
         8,
         1,
         true,
         false},
    };
    for (const Case& c : cases) {
        ConvertOptions o;
        std::string error;
        ASSERT_TRUE(ParseConvertOptions(c.args, o, error)) << error;
        EXPECT_EQ(o.xdpi, c.xdpi);
        EXPECT_EQ(o.ydpi, c.ydpi);
        EXPECT_EQ(o.specifySize, c.size);
        EXPECT_EQ(o.width, c.width);
        EXPECT_EQ(o.height, c.height);
        EXPECT_EQ(o.bits, c.bits);
        EXPECT_EQ(o.method, c.method);
        EXPECT_EQ(o.gray, c.gray);
        EXPECT_EQ(o.antialias, c.antialias);
        EXPECT_EQ(o.inputs, std::vector<std::string>{"a.emf"});
        EXPECT_EQ(o.output, "a.bmp");
    }
    ConvertOptions o;
    std::string error;
    // "--" ends the options, so a name that begins with dashes is taken as an input.
    ASSERT_TRUE(ParseConvertOptions({"-o", "x", "--", "--odd.emf"}, o, error));
    EXPECT_EQ(o.inputs, std::vector<std::string>{"--odd.emf"});
    // Help is accepted without an input or an output, which other lines must have.
    ASSERT_TRUE(ParseConvertOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

TEST(ConvertOptions, MalformedLinesSayWhy) {
    // A row has one flaw, so the message expected is clear. Text after a number is refused, as in
    // "96dpi", and so is "nan", which C number parsing would accept. A size may leave one side at
    // 0 but not both, and needs its "x".
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--dpi", "0", "a.emf", "-o", "x"}, "bad value for --dpi: 0"},
        {{"--dpi", "96dpi", "a.emf", "-o", "x"}, "bad value for --dpi: 96dpi"},
        {{"--dpi", "nan", "a.emf", "-o", "x"}, "bad value for --dpi: nan"},
        {{"--size", "0x0", "a.emf", "-o", "x"}, "bad value for --size: 0x0"},
        {{"--size", "800", "a.emf", "-o", "x"}, "bad value for --size: 800"},
        {{"--size", "-8x10", "a.emf", "-o", "x"}, "bad value for --size: -8x10"},
        {{"--bits", "12", "a.emf", "-o", "x"}, "bad value for --bits: 12"},
        {{"--method", "2", "a.emf", "-o", "x"}, "bad value for --method: 2"},
        {{"--frob", "a.emf", "-o", "x"}, "unknown option --frob"},
        {{"a.emf", "-o"}, "-o needs a value"},
        {{"a.emf"}, "no output given (-o OUT)"},
        {{"-o", "x"}, "no input file"},
    };
    for (const Case& c : cases) {
        ConvertOptions o;
        std::string error;
        EXPECT_FALSE(ParseConvertOptions(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The two headers at the start of a BMP file, zero until they are filled.
struct BmpHeaders {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
};

// A missing or short file leaves the headers zero, so the comparisons in the tests fail without
// reading past the end. The bytes are copied because the text need not be aligned for the
// structures.
BmpHeaders HeadersOf(const std::string& path) {
    BmpHeaders h;
    std::string bytes = ReadFile(path);
    if (bytes.size() >= sizeof h.file + sizeof h.info) {
        std::memcpy(&h.file, bytes.data(), sizeof h.file);
        std::memcpy(&h.info, bytes.data() + sizeof h.file, sizeof h.info);
    }
    return h;
}

// True for a folder as well as for a file.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class ConvertCommand : public ::testing::Test {
  protected:
    // One inch square with a diagonal line.
    std::string Page(const std::string& name) {
        std::string path = root / name;
        // In hundredths of a millimetre, so 2540 is one inch and the page gets as many pixels a
        // side as the dots per inch asked for.
        RECT frame{0, 0, 2540, 2540};
        HDC dc = CreateEnhMetaFileA(nullptr, path.c_str(), &frame, nullptr);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 96, 60);
        // Closing finishes the file and gives a handle to the metafile. Deleting the handle frees
        // its memory and leaves the file on disk.
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        return path;
    }
    // Starts the real program, waits for its end and keeps what it wrote to the error stream, one
    // entry per line. The exit status is returned.
    int Run(const std::vector<std::string>& args) {
        ChildProcess child(std::string(ORVELLA_PROGRAM_DIR) + "/orvella-convert", args);
        int status = child.Wait();
        std::istringstream in(ReadFile(child.stderrPath()));
        // A test may run the program several times; errors holds the lines of the last run.
        errors.clear();
        for (std::string line; std::getline(in, line);)
            errors.push_back(line);
        return status;
    }
    TempRoot root;
    std::vector<std::string> errors;
};

TEST_F(ConvertCommand, OneInputGivesTheFileNamed) {
    const std::string page = Page("page.emf"), out = root / "page.bmp";
    EXPECT_EQ(Run({"--dpi", "100", page, "-o", out}), 0);
    EXPECT_TRUE(errors.empty());
    BmpHeaders h = HeadersOf(out);
    EXPECT_EQ(h.info.biWidth, 100);
    EXPECT_EQ(h.info.biHeight, 100);
    EXPECT_EQ(h.info.biBitCount, 24);
    // The headers take 14 + 40 = 54 bytes and the pixels begin two bytes after them. The braces
    // copy the field, as the macro takes references and the field is not aligned in its packed
    // structure.
    EXPECT_EQ(DWORD{h.file.bfOffBits}, 56u);
}

TEST_F(ConvertCommand, OptionsReachTheFile) {
    const std::string page = Page("page.emf"), out = root / "page.bmp";
    // The size asked for wins over the 100 pixels that --dpi would give. The open height follows
    // the page's shape, and a square page 50 wide is 50 high.
    EXPECT_EQ(Run({"--dpi", "100", "--size", "50x0", "--bits", "8", "--gray", "--method", "1", page,
                   "-o", out}),
              0);
    BmpHeaders h = HeadersOf(out);
    EXPECT_EQ(h.info.biWidth, 50);
    EXPECT_EQ(h.info.biHeight, 50);
    EXPECT_EQ(h.info.biBitCount, 8);
    // Eight bits per pixel bring a palette of 256 entries of four bytes, 1024 in all, between
    // headers and pixels.
    EXPECT_EQ(DWORD{h.file.bfOffBits}, 54u + 1024u); // the in-memory method's file
}

TEST_F(ConvertCommand, AntialiasingCanBeSwitchedOff) {
    const std::string page = Page("page.emf"), out = root / "page.bmp";
    // Converts the page with the given extra options and counts the different colours in the
    // result.
    auto colours = [&](std::vector<std::string> args) {
        // At 32 bits a pixel is four bytes and rows need no padding, so the loop below can walk
        // the pixels in one go.
        args.insert(args.end(), {"--dpi", "100", "--bits", "32", page, "-o", out});
        EXPECT_EQ(Run(args), 0);
        std::string bytes = ReadFile(out);
        std::set<std::string> seen;
        // Starts behind the headers. The first three bytes are the colour; the fourth is left out
        // so that it cannot make equal colours count twice.
        for (std::size_t i = HeadersOf(out).file.bfOffBits; i + 4 <= bytes.size(); i += 4)
            seen.insert(bytes.substr(i, 3));
        return seen.size();
    };
    // The line and the ground, with nothing in between. Smoothing mixes the two along the slanted
    // line and adds further colours.
    EXPECT_EQ(colours({"--no-antialias"}), 2u);
    EXPECT_GT(colours({}), 2u);
}

TEST_F(ConvertCommand, SeveralInputsGoIntoAFolderMadeForThem) {
    // Neither "out" nor "pages" exists yet, so the program has to make both levels.
    const std::string a = Page("a.emf"), b = Page("b.emf"), folder = root / "out/pages";
    EXPECT_EQ(Run({a, b, "-o", folder}), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(HeadersOf(folder + "/a.bmp").info.biBitCount, 24);
    EXPECT_EQ(HeadersOf(folder + "/b.bmp").info.biBitCount, 24);
    // A single input with a folder as OUT lands in it as well.
    EXPECT_EQ(Run({"--bits", "1", a, "-o", folder}), 0);
    EXPECT_EQ(HeadersOf(folder + "/a.bmp").info.biBitCount, 1);
}

TEST_F(ConvertCommand, EachFailureHasItsLineAndTheRestIsWritten) {
    const std::string a = Page("a.emf"), missing = root / "missing.emf";
    mkdir((root / "other").c_str(), 0700);
    // Has the same file name as the first input but lies in another folder, so both would become
    // a.bmp in the output folder. The first input keeps the name.
    const std::string twin = Page("other/a.emf"), folder = root / "out";
    // One failed input is enough for status 1, even though a.emf is converted.
    EXPECT_EQ(Run({a, missing, twin, "-o", folder}), 1);
    // The lines follow the order of the inputs.
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "orvella-convert: " + missing + ": not converted to " + folder + "/missing.bmp",
            "orvella-convert: " + twin + ": another input is written to " + folder + "/a.bmp"}));
    EXPECT_TRUE(Exists(folder + "/a.bmp"));
    EXPECT_FALSE(Exists(folder + "/missing.bmp"));
}

TEST_F(ConvertCommand, AnInputIsNeverReplaced) {
    const std::string a = Page("a.emf"), folder = root / "pages";
    const std::string original = ReadFile(a);
    mkdir(folder.c_str(), 0700);
    // An EMF page named as the output another input of the run is given.
    const std::string named = folder + "/b.bmp";
    // A hard link gives the same file a second name. Comparing the two paths as text would not
    // show that the output is the input.
    ASSERT_EQ(link(a.c_str(), (root / "b.emf").c_str()), 0);
    // An input called b.bmp inside the output folder gets the output name b.bmp there, which is
    // its own path.
    orvella::test::WriteFile(named, original);
    struct Case {
        std::vector<std::string> args;
        std::string input, output;
    } cases[] = {
        {{a, "-o", a}, a, a},
        {{a, "-o", root / "b.emf"}, a, root / "b.emf"}, // the same file by another name
        {{named, "-o", folder}, named, named},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_EQ(errors, std::vector<std::string>{"orvella-convert: " + c.input + ": " + c.output +
                                                   " is an input and is not replaced"});
    }
    // Compared after the runs, so a file that was cut or rewritten before the refusal would show
    // too.
    EXPECT_EQ(ReadFile(a), original);
    EXPECT_EQ(ReadFile(named), original);
}

TEST_F(ConvertCommand, AnOutputEndingInASlashIsAFolder) {
    // The folder does not exist yet, so the slash alone marks the output as one. Without it a
    // single input would be written to a file named "new".
    const std::string a = Page("a.emf"), folder = root / "new";
    EXPECT_EQ(Run({a, "-o", folder + "/"}), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(HeadersOf(folder + "/a.bmp").info.biBitCount, 24);
}

TEST_F(ConvertCommand, UsageErrorsAndHelp) {
    EXPECT_EQ(Run({"--bits", "3", "a.emf", "-o", "x.bmp"}), 1);
    ASSERT_FALSE(errors.empty());
    // Just the first line is compared, so further lines may follow it.
    EXPECT_EQ(errors.front(), "orvella-convert: bad value for --bits: 3");
    EXPECT_EQ(Run({"--help"}), 0);
    // Help is not a failure: the status is 0 and the error stream stays empty.
    EXPECT_TRUE(errors.empty());
    const std::string file = root / "file";
    orvella::test::WriteFile(file, "x");
    // Two inputs need a folder, but a file already has that name. The run ends with one line for
    // the folder and none for the inputs.
    EXPECT_EQ(Run({Page("a.emf"), Page("b.emf"), "-o", file}), 1);
    EXPECT_EQ(errors, std::vector<std::string>{"orvella-convert: " + file +
                                               ": cannot be made as a folder"});
}

} // namespace
