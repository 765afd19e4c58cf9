/*
 * Checks which folder _tempnam picks and that it returns the name of a file it has already
 * created. Each test sets TMP through a ScopedEnv, calls the function and compares the returned
 * path's beginning or the file's state. The names are held in an owner that frees them.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/temp_name.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// The name comes from the C heap, so it must be released with free and not with delete.
struct FreeName {
    void operator()(char* p) const { std::free(p); }
};
using Name = std::unique_ptr<char, FreeName>;

// Sets or clears an environment variable for one test.
class ScopedEnv {
  public:
    // Saves the old value and then sets the new one, or clears the variable for null. The name is
    // kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Creates the folder under the root and returns its path.
std::string Folder(const orvella::test::TempRoot& root, const char* name) {
    std::string path = root / name;
    mkdir(path.c_str(), 0700);
    return path;
}

TEST(TempName, FolderIsTmpThenDirThenTheTempFolder) {
    orvella::test::TempRoot root;
    std::string tmp = Folder(root, "tmp"), dir = Folder(root, "dir"), other = Folder(root, "other");
    std::string missing = root / "missing";
    // A usable TMP wins over the argument, a missing one is passed over, and when neither can be
    // used the folder named by TMPDIR is taken.
    struct Case {
        const char* tmp;
        const char* dir;
        std::string expected;
    } cases[] = {
        {tmp.c_str(), dir.c_str(), tmp},
        {missing.c_str(), dir.c_str(), dir},
        {nullptr, dir.c_str(), dir},
        {nullptr, "c:\\tmp", other},
    };
    ScopedEnv tmpdir("TMPDIR", other.c_str());
    for (const Case& c : cases) {
        // Lives for one row, so TMP is restored before the next row sets it.
        ScopedEnv env("TMP", c.tmp);
        Name name(_tempnam(c.dir, "temp"));
        ASSERT_NE(name, nullptr) << c.expected;
        // The full four-letter prefix is kept.
        EXPECT_EQ(std::string(name.get()).rfind(c.expected + "/temp", 0), 0u) << name.get();
    }
}

TEST(TempName, ReservesAFreshPrivateFile) {
    orvella::test::TempRoot root;
    ScopedEnv env("TMP", Folder(root, "tmp").c_str());
    Name first(_tempnam(nullptr, "temp"));
    Name second(_tempnam(nullptr, "temp"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first file still exists, so the second call must find another name.
    EXPECT_STRNE(first.get(), second.get());
    struct stat st {};
    ASSERT_EQ(stat(first.get(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TempName, NoUsableFolderGivesNull) {
    orvella::test::TempRoot root;
    std::string missing = root / "missing";
    ScopedEnv env("TMP", missing.c_str());
    SetLastError(0);
    EXPECT_EQ(_tempnam("c:\\tmp", "temp"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

} // namespace
