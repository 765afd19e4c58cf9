// A conversion that fails once its file exists leaves no file behind: the
// missing file is all the user learns of a failed page.
#include "tests/unit/rasterizer/raster_test.h"

#include "viewer/export/rasterizer.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using orvella::test::RasterTest;

// Files of this process may not grow past the limit while it lives.
class FileSizeLimit {
  public:
    // Past the limit the system sends SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, so it is ignored before the limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays as it was, so the destructor can
        // raise the soft limit again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so the old handler is not in force while
        // the low limit still applies.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Lists the names in a folder without its two dot entries, in whatever order the system gives
// them. A folder that cannot be opened gives an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(dir);
    }
    return names;
}

class PartialFiles : public RasterTest {
  protected:
    // The members are initialised before this body runs, so tmp already names a path below the
    // root. TMP then points there, which lets a test list exactly what was left behind.
    PartialFiles() {
        mkdir(tmp.c_str(), 0700);
        setenv("TMP", tmp.c_str(), 1);
    }
    ~PartialFiles() override { unsetenv("TMP"); }
    const std::string page = QuadrantPage();
    const std::string out = root / "out.bmp";
    const std::string tmp = root / "tmp";
};

TEST_F(PartialFiles, NeitherMethodLeavesAPartOfItsFile) {
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        // Lives for one pass of the loop. The 400 rows of 1,200 bytes need 480,000 bytes for the
        // pixels alone, so writing cannot finish.
        FileSizeLimit limit(100000); // the page takes 480,056 bytes
        EXPECT_EQ(orvella::raster::ConvertEmfToBmp(
                      {page.c_str(), out.c_str(), 24, 400, 400, 0, 0, 0, 0}, method),
                  0);
        EXPECT_FALSE(Exists(out));
    }
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "LW_CreateBitmap() fail,width=400,height=400,nBitsPerPixel=24"),
              lines.end());
}

TEST_F(PartialFiles, TemporaryBmpOfAPageAndItsFailures) {
    char buffer[MAX_PATH] = {};
    // Compares pointers, not text: success returns the caller's own buffer.
    ASSERT_EQ(EMF2TempBMP(page.c_str(), buffer, 24, 100, 100, 0, 0, 0, 0), buffer);
    const std::string made = buffer;
    // rfind with position 0 matches only at the start, so this is a test of the prefix.
    EXPECT_EQ(made.rfind(tmp + "/temp", 0), 0u) << made;
    EXPECT_EQ(made.substr(made.size() - 4), ".bmp");
    EXPECT_EQ(orvella::test::ReadBmp(made).Width(), 100);
    EXPECT_EQ(LogLines().back(), "[Success] " + page + " ==> " + made);
    // The bare reserved name is given back; only the BMP stays.
    EXPECT_EQ(FilesIn(tmp), std::vector<std::string>{made.substr(tmp.size() + 1)});
    // Removed so that the empty folder expected below speaks only for the failed calls.
    std::remove(made.c_str());

    const std::string missing = root / "none.emf";
    EXPECT_EQ(EMF2TempBMP(missing.c_str(), buffer, 24, 100, 100, 0, 0, 0, 0), nullptr);
    // The log names a temporary file even though the source is missing, so the name is chosen
    // before the page is opened.
    EXPECT_EQ(LogLines().back().rfind("[Error] " + missing + " ==> " + tmp + "/temp", 0), 0u)
        << LogLines().back();
    EXPECT_TRUE(FilesIn(tmp).empty());
    {
        // The inner block lifts the limit before the folder is checked. The 100 x 100 page above,
        // with 30,000 bytes of pixels, would have fitted under it.
        FileSizeLimit limit(100000);
        EXPECT_EQ(EMF2TempBMP(page.c_str(), buffer, 24, 400, 400, 0, 0, 0, 0), nullptr);
    }
    EXPECT_TRUE(FilesIn(tmp).empty());
    EXPECT_EQ(EMF2TempBMP(page.c_str(), nullptr, 24, 100, 100, 0, 0, 0, 0), nullptr);
}

} // namespace
