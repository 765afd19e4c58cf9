/*
 * Follows library files on disk through loading, lookup and release. Loads of one file share a
 * handle and add references, so the strings stay readable until the last matching FreeLibrary,
 * after which the handle is refused. Failed loads return null and are told apart by the last
 * error: nothing at the path, something there that is not a complete library, or a file without
 * read permission.
 */
#include "platform/kernel/last_error.h"
#include "platform/resources/resources.h"
#include "tests/support/temp_root.h"
#include "tests/unit/resources/resource_fixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvella::test::MakeImage;
using orvella::test::TempRoot;
using orvella::test::WriteFile;

// A failed load comes back as an empty string, and a text of more than 63 bytes would come back
// cut, so expected texts must stay short.
std::string Text(HMODULE module, UINT id) {
    char buffer[64];
    return LoadStringA(module, id, buffer, sizeof buffer) > 0 ? buffer : "";
}

TEST(Library, LoadsCountsReferencesAndFrees) {
    TempRoot root;
    const std::string path = root / "Lang.dll";
    ASSERT_TRUE(WriteFile(path, MakeImage({{57344, "Orvella ビューア"}})));

    HMODULE first = LoadLibraryA(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, GetModuleHandleA(nullptr));
    EXPECT_EQ(Text(first, 57344), "Orvella ビューア");
    // The same file by another spelling of its path is the same module.
    HMODULE second = LoadLibraryA((root / "./Lang.dll").c_str());
    EXPECT_EQ(second, first);
    // A lookup by bare name ignores case, and a lookup adds no reference: two calls to FreeLibrary
    // are still enough below.
    EXPECT_EQ(GetModuleHandleA("lang.DLL"), first);
    EXPECT_EQ(GetModuleHandleA(path.c_str()), first);

    // Two loads hold two references, so this release leaves the strings readable and the next one
    // ends the module.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(Text(first, 57344), "Orvella ビューア");
    EXPECT_TRUE(FreeLibrary(first));
    // The old content shows that LoadStringA empties the buffer even when it refuses the handle.
    char buffer[8] = "stale";
    EXPECT_EQ(LoadStringA(first, 57344, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GetModuleHandleA("Lang.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    // A reload is a new module; the old handle stays dead.
    HMODULE again = LoadLibraryA(path.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_TRUE(FreeLibrary(again));
}

TEST(Library, ProgramModuleIsStableAndNeverUnloaded) {
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    // Releasing the program's handle reports success but has no effect. Null names the program for
    // GetModuleHandleA, but FreeLibrary refuses it.
    EXPECT_TRUE(FreeLibrary(program));
    EXPECT_EQ(GetModuleHandleA(nullptr), program);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Library, RefusesMissingAndForeignFiles) {
    TempRoot root;
    ASSERT_TRUE(WriteFile(root / "empty.dll", ""));
    // The literal is split because a hex escape takes in every hex digit after it, and E is one.
    ASSERT_TRUE(WriteFile(root / "elf.dll", "\x7F"
                                            "ELF\2\1\1\0\0\0\0\0\0\0\0\0"));
    // Without its last text byte the file is shorter than its header says, which makes it a bad
    // format rather than a missing module.
    std::string truncated = MakeImage({{1, "abc"}});
    truncated.pop_back();
    ASSERT_TRUE(WriteFile(root / "truncated.dll", truncated));
    ASSERT_EQ(::mkdir((root / "folder.dll").c_str(), 0700), 0);
    // No process opens this FIFO for writing, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo((root / "fifo.dll").c_str(), 0600), 0);

    struct Case {
        std::string path;
        DWORD error;
    };
    const Case cases[] = {
        {root / "missing.dll", ERROR_MOD_NOT_FOUND},
        {root / "no-folder/x.dll", ERROR_MOD_NOT_FOUND},
        {"", ERROR_MOD_NOT_FOUND},
        {root / "empty.dll", ERROR_BAD_EXE_FORMAT},
        {root / "elf.dll", ERROR_BAD_EXE_FORMAT},
        {root / "truncated.dll", ERROR_BAD_EXE_FORMAT},
        {root / "folder.dll", ERROR_BAD_EXE_FORMAT},
        // A FIFO in the library's place must not block the load.
        {root / "fifo.dll", ERROR_BAD_EXE_FORMAT},
    };
    for (const Case& c : cases) {
        // Clearing the code first keeps the error of the previous case from passing for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibraryA(c.path.c_str()), nullptr) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Library, UnreadableFileIsAccessDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    TempRoot root;
    const std::string path = root / "locked.dll";
    ASSERT_TRUE(WriteFile(path, MakeImage({{1, "a"}})));
    // The file is a valid library, so the missing permission is what makes the load fail.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

} // namespace
