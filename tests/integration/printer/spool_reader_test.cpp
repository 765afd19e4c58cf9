// The viewer's EMF spool file reader: real spool files, spool files made
// to be wrong, page files that cannot be written, and shadow files.
#include "platform/spooler/emf_spool_format.h"
#include "platform/user/message_box_recorder.h"
#include "tests/support/temp_root.h"
#include "tests/unit/spooler/test_emf.h"
#include "viewer/spool/page_search.h"
#include "viewer/spool/spool_reader.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;

void PutDword(std::string& s, DWORD v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}

// A spool file: header, then per page a METAFILE_DATA record and an EXT record.
std::string SpoolFile(const std::vector<std::string>& pages, DWORD version = 0x00010000) {
    std::string spl;
    PutDword(spl, version);
    // The header is four DWORDs. This second one holds the header's size, 16, so the first record
    // has its type at offset 16 and its size at offset 20.
    PutDword(spl, 16);
    PutDword(spl, 0);
    PutDword(spl, 0);
    for (const std::string& page : pages) {
        const size_t at = spl.size();
        spl += spool::SpoolRecord(EMRI_METAFILE_DATA, page.data(), page.size());
        // The argument is worked out before the append, so it is the length of the data record
        // just added: the distance from the EXT record back to the start of that record.
        spl += spool::MetafileExtRecord(spl.size() - at);
    }
    return spl;
}

DWORD Dword(const std::string& s, size_t at) {
    DWORD v;
    // Copied rather than read through a DWORD pointer, since callers pass offsets that need not be
    // aligned.
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

class SpoolReaderTest : public ::testing::Test {
  protected:
    std::string Place(const std::string& name, const std::string& bytes) {
        std::string path = m_root / name;
        WriteFile(path, bytes);
        return path;
    }
    std::string Work() {
        fs::create_directories(m_root / "work");
        return m_root / "work";
    }

    TempRoot m_root;
    MessageBoxRecorder m_boxes;
};

TEST_F(SpoolReaderTest, RealSpoolFileGivesItsPagesAsEmfFiles) {
    if (SharedDir().empty())
        GTEST_SKIP() << "no shared corpus";
    const std::string original = ReadFile(SharedDir() + "/corpus/spl/EMFSpoolfileReader_00003.SPL");
    const std::string spl = Place("00003.SPL", original);
    // The list already holds an entry, to show that the call appends, and that both the returned 2
    // and the numbers in the file names count only this spool file's pages.
    std::vector<std::string> pages{"earlier.emf"};
    ASSERT_EQ(SplitSpoolFile(spl, Work(), pages), 2);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1], m_root / "work/000030000.emf");
    EXPECT_EQ(pages[2], m_root / "work/000030001.emf");
    // Each is a valid EMF whose nBytes equal the page inside the spool file.
    const size_t dataAt[] = {312 + 8, 57052 + 8};
    for (int k = 0; k < 2; ++k) {
        const std::string page = ReadFile(pages[1 + k]);
        // The first page file is 57060 - 320 = 56740 bytes long and also holds the records that
        // lie between the two pages. The comparison therefore stops at n, the size of the EMF
        // itself.
        size_t n = spool::EmfSize(reinterpret_cast<const BYTE*>(page.data()), page.size());
        ASSERT_GT(n, 0u);
        EXPECT_EQ(page.substr(0, n), original.substr(dataAt[k], n));
    }
    // The first page runs up to the second; the last to the end of the file.
    EXPECT_EQ(ReadFile(pages[1]).size(), dataAt[1] - dataAt[0]);
    EXPECT_EQ(ReadFile(pages[2]).size(), original.size() - dataAt[1]);
    EXPECT_FALSE(fs::exists(spl));
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolReaderTest, SpoolFilesThatAreNotEmfJobsAreRefusedAndKept) {
    std::string good = SpoolFile({MakeEmf(1)});
    std::string typeNot12 = good, sizeZero = good, headerPastEnd = good;
    // Offset 16 is the low byte of the first record's type; the memset below clears that record's
    // size at offset 20.
    typeNot12[16] = 3;
    std::memset(&sizeZero[20], 0, 4);
    headerPastEnd[4] = '\x7f';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case keeps the 16-byte header, the 8 bytes of record type and size, and 3 bytes of
    // page data. A page pattern takes 6 bytes, so none can be read.
    std::vector<Case> cases = {
        {"truncated", good.substr(0, 6)},   {"version", SpoolFile({MakeEmf(1)}, 0x00020000)},
        {"header past end", headerPastEnd}, {"first record not 12", typeNot12},
        {"first record empty", sizeZero},   {"no pattern after record", good.substr(0, 16 + 8 + 3)},
    };
    if (!SharedDir().empty())
        cases.push_back({"xps", ReadFile(SharedDir() + "/corpus/spl/xps-job-00015.SPL")});
    for (const Case& c : cases) {
        // A recorder for each case, so that the count of one box below belongs to this file alone.
        MessageBoxRecorder boxes;
        std::string spl = Place("00007.SPL", c.bytes);
        std::vector<std::string> pages;
        EXPECT_EQ(SplitSpoolFile(spl, Work(), pages), 0) << c.name;
        EXPECT_TRUE(pages.empty()) << c.name;
        EXPECT_TRUE(fs::exists(spl)) << c.name;
        ASSERT_EQ(boxes.calls().size(), 1u) << c.name;
        const MessageBoxCall call = boxes.calls()[0];
        // rfind with position 0 matches only at the start of the text, which makes this a prefix
        // check; the error number that follows may differ between cases.
        EXPECT_EQ(call.text.rfind("Can't open '" + spl + "' file, GetLastError() = ", 0), 0u)
            << call.text;
        EXPECT_EQ(call.type, MB_ICONINFORMATION);
        EXPECT_EQ(call.caption, "Error"); // the system's caption
    }
    std::vector<std::string> pages;
    EXPECT_EQ(SplitSpoolFile("", Work(), pages), 0);
    EXPECT_EQ(SplitSpoolFile(m_root / "missing.SPL", Work(), pages), 0);
}

TEST_F(SpoolReaderTest, PagesAreFoundByTheFirstPagesHeader) {
    // The search pattern is the first six bytes of the first page: the record type, 1, and the low
    // half of the header size. The argument 400 gives the third EMF another header size, so it
    // fails the pattern although it is a page.
    const std::string a = MakeEmf(1), b = MakeEmf(2), longer = MakeEmf(3, 400);
    // A page whose header size differs in its low 16 bits is not found.
    std::string spl = Place("00009.SPL", SpoolFile({a, longer, b}));
    std::vector<std::string> pages;
    ASSERT_EQ(SplitSpoolFile(spl, Work(), pages), 2);
    EXPECT_EQ(ReadFile(pages[0]).substr(0, a.size()), a);
    EXPECT_NE(ReadFile(pages[0]).find(longer), std::string::npos); // stays behind page 0
    EXPECT_EQ(ReadFile(pages[1]).substr(0, b.size()), b);

    // The pattern inside page data starts a page there.
    std::string carrier = MakeEmf(4) + a.substr(0, 44) + std::string(12, '\0');
    spl = Place("00010.SPL", SpoolFile({a, carrier}));
    pages.clear();
    // The three are a, the EMF that opens carrier, and the bare header copied in behind it. Its 44
    // bytes are enough, because the signature at offset 40 is the last thing the search looks at.
    EXPECT_EQ(SplitSpoolFile(spl, Work(), pages), 3);

    // No page start at all: nothing written, and the spool file goes anyway.
    std::string unsigned_ = a;
    // This breaks the signature but leaves the first six bytes alone, so the file is accepted as
    // an EMF job and only the page search comes up empty. Hence no message box and a deleted spool
    // file, unlike the refused files above.
    unsigned_[40] = 'x';
    spl = Place("00011.SPL", SpoolFile({unsigned_}));
    pages.clear();
    EXPECT_EQ(SplitSpoolFile(spl, Work(), pages), 0);
    EXPECT_FALSE(fs::exists(spl));
    EXPECT_TRUE(m_boxes.calls().empty());
}

TEST_F(SpoolReaderTest, PageThatCannotBeWrittenIsStillListed) {
    // A regular file stands in for the work folder, so no page file can be created beneath it.
    const std::string notAFolder = Place("plain-file", "x");
    std::string spl = Place("00012.SPL", SpoolFile({MakeEmf(1), MakeEmf(2)}));
    std::vector<std::string> pages;
    EXPECT_EQ(SplitSpoolFile(spl, notAFolder, pages), 2);
    ASSERT_EQ(pages.size(), 2u);
    // The page number moves on after a failed page, so names still follow the page's place in the
    // job.
    EXPECT_EQ(pages[1], notAFolder + "/000120001.emf");
    ASSERT_EQ(m_boxes.calls().size(), 2u);
    EXPECT_EQ(m_boxes.calls()[1].text.rfind("Can't write to '" + pages[1] + "' file", 0), 0u);
}

TEST_F(SpoolReaderTest, PageCutOffByAFullDiskIsReportedAndLeavesNoFile) {
    const std::string work = Work();
    // The link must exist before the split. It bears the name of the first page's file, so that
    // page goes to /dev/full while the second gets an ordinary file.
    fs::create_symlink("/dev/full", work + "/000140000.emf"); // every write fails on flush
    std::string spl = Place("00014.SPL", SpoolFile({MakeEmf(1), MakeEmf(2)}));
    std::vector<std::string> pages;
    EXPECT_EQ(SplitSpoolFile(spl, work, pages), 2);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(m_boxes.calls().size(), 1u);
    EXPECT_EQ(m_boxes.calls()[0].text,
              "Can't write to '" + pages[0] + "' file, GetLastError() = 112");
    // symlink_status looks at the link itself, where a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(pages[0])));
    EXPECT_EQ(ReadFile(pages[1]).substr(0, MakeEmf(2).size()), MakeEmf(2));
}

TEST_F(SpoolReaderTest, ShadowFileGivesOrderAndPagesPerSheet) {
    struct Case {
        size_t size;
        BYTE order, code;
        BOOL ok;
        int reverse, perSheet;
    };
    // Order 1 means reverse; 0 and 2 do not. Codes 0 to 5 give 1, 2, 4, 6, 9 and 16 pages per
    // sheet, and a code above 5 gives 0 but still succeeds. The 7s in the failing rows say that
    // the outputs were not touched.
    const Case cases[] = {
        {0, 0, 0, FALSE, 7, 7},    {364, 1, 1, FALSE, 7, 7}, {365, 1, 5, TRUE, 1, 16},
        {400, 2, 0, TRUE, 0, 1},   {400, 0, 1, TRUE, 0, 2},  {400, 0, 2, TRUE, 0, 4},
        {400, 1, 3, TRUE, 1, 6},   {400, 0, 4, TRUE, 0, 9},  {400, 0, 6, TRUE, 0, 0},
        {400, 0, 255, TRUE, 0, 0},
    };
    const std::string spl = m_root / "00013.SPL";
    // 7 is a result no row with a successful read expects, so a value left alone can be told from
    // one that was set.
    int reverse = 7, perSheet = 7;
    EXPECT_FALSE(ReadShadowFile(spl, &reverse, &perSheet)); // missing
    for (const Case& c : cases) {
        std::string shd(c.size, '\0');
        // The order is at byte 360 and the code at byte 364, so 365 bytes is the shortest file
        // that holds both. The guard also keeps these writes inside the shorter strings.
        if (c.size > 364) {
            shd[360] = static_cast<char>(c.order);
            shd[364] = static_cast<char>(c.code);
        }
        WriteFile(m_root / "00013.SHD", shd);
        reverse = 7;
        perSheet = 7;
        EXPECT_EQ(ReadShadowFile(spl, &reverse, &perSheet), c.ok) << c.size << "/" << int(c.code);
        EXPECT_EQ(reverse, c.reverse) << c.size << "/" << int(c.code);
        EXPECT_EQ(perSheet, c.perSheet) << c.size << "/" << int(c.code);
    }
}

// Every offset, the slow way: what the vectorised search must agree with.
std::vector<size_t> NaiveStarts(const std::string& d, const BYTE (&pattern)[6]) {
    std::vector<size_t> starts;
    // The bound keeps the four signature bytes at i + 40 inside the data: with 50 bytes the last
    // offset tried is 6.
    for (size_t i = 1; i + 44 <= d.size(); ++i)
        if (std::memcmp(d.data() + i, pattern, 6) == 0 && Dword(d, i) == 1 &&
            Dword(d, i + 40) == 0x464D4520)
            starts.push_back(i);
    return starts;
}

TEST(PageSearchTest, AgreesWithTheSearchAtEveryOffset) {
    // A fixed seed, so a failing round comes back the same on the next run.
    std::mt19937 random(7);
    const std::string header = MakeEmf(1).substr(0, 44);
    BYTE pattern[6];
    std::memcpy(pattern, header.data(), 6);
    for (int round = 0; round < 200; ++round) {
        std::string d(50 + random() % 3000, '\0');
        for (char& c : d)
            c = static_cast<char>(random() % 4 == 0 ? ' ' : random() % 8); // many near misses
        for (int plant = random() % 6; plant > 0; --plant) {
            // At most d.size() - 44, where the header just fits. Plants may overwrite one another;
            // the expected result is taken from the finished bytes, not from what was planted.
            size_t at = random() % (d.size() - 43);
            d.replace(at, 44, header);
            if (random() % 3 == 0)
                d[at + 40 + random() % 4] ^= 1; // a broken signature
        }
        if (round % 10 == 0)
            d.replace(0, 44, header); // offset 0 is never a page
        std::vector<size_t> got =
            FindPageStarts(reinterpret_cast<const BYTE*>(d.data()), d.size(), pattern);
        EXPECT_EQ(got, NaiveStarts(d, pattern)) << "round " << round;
    }
}

} // namespace
} // namespace orvella::test
