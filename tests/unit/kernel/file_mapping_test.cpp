/*
 * Exercises mappings over files and mappings known by name, along with the views taken from them.
 * Control runs from CreateFileMappingA or OpenFileMappingA to a handle, and from there through
 * MapViewOfFile or MapMappingRange to memory. The two lifetimes differ: a view stays usable after
 * the handles behind it are closed, while a name can be found only as long as some handle to it is
 * open. Two tests fork a Child to show that a named block is shared between processes and vanishes
 * with a killed holder.
 */
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_mapping.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "tests/support/temp_root.h"
#include "tests/unit/kernel/child.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using orvella::UniqueHandle;
using orvella::test::Child;

// Share mode is fixed at reading, so a second opener may read the file but not write it while this
// handle lives.
HANDLE OpenFile(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, 0, nullptr);
}

// Closes the file before the view is made and the mapping before the view is read, so each later
// stage has to hold what it needs by itself. The odd byte at 70000 lies past the first 65536
// bytes, so a view with wrong content beyond that point would be noticed.
TEST(FileMapping, ReadOnlyViewOfAFileOutlivesBothHandles) {
    orvella::test::TempRoot root;
    std::string path = root / "00012.SPL";
    std::string content(100000, 's');
    content[70000] = 'X';
    orvella::test::WriteFile(path, content);
    UniqueHandle file(OpenFile(path, GENERIC_READ, OPEN_EXISTING));
    // A size of 0, 0 takes the length of the file, here 100000.
    UniqueHandle mapping(CreateFileMappingA(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    ASSERT_TRUE(mapping);
    file.reset();
    auto* view = static_cast<const char*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    mapping.reset();
    EXPECT_EQ(std::string(view, content.size()), content);
    EXPECT_TRUE(UnmapViewOfFile(view));
    // The first call already ended the view, so the same address no longer names one.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

// Follows bytes from a writable view into the file on disk, checking them through a second view on
// the way.
TEST(FileMapping, ReadWriteMappingExtendsTheFileAndWritesReachIt) {
    orvella::test::TempRoot root;
    std::string path = root / "page.bmp";
    UniqueHandle file(OpenFile(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(file.get(), "BM", 2, &n, nullptr));
    UniqueHandle mapping(
        CreateFileMappingA(file.get(), nullptr, PAGE_READWRITE, 0, 200000, nullptr));
    ASSERT_TRUE(mapping);
    // Creating the mapping is enough to grow the file from 2 to 200000 bytes; no view has been
    // made yet.
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 200000u);
    // Pixels at an offset that is no multiple of the granularity, as a DIB
    // section in the file has them.
    orvella::MappedRange pixels = orvella::MapMappingRange(mapping.get(), 70006, 10, true);
    ASSERT_TRUE(pixels);
    std::memcpy(pixels.data(), "0123456789", 10);
    // MapViewOfFile needs an offset that is a multiple of 65536, and 65536 is the last one below
    // 70006. Length 0 maps the rest: 200000 - 65536 = 134464 bytes.
    void* whole = MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 65536, 0);
    ASSERT_NE(whole, nullptr);
    // Offset 70006 of the file is 70006 - 65536 = 4470 in this view. Both views show the same
    // bytes without a flush between them.
    EXPECT_EQ(std::memcmp(static_cast<char*>(whole) + 70006 - 65536, "0123456789", 10), 0);
    UnmapViewOfFile(whole);
    // Assigning an empty range drops the view, so the file is read back with no view or handle of
    // this test left.
    pixels = {};
    mapping.reset();
    file.reset();
    std::string written = orvella::test::ReadFile(path);
    ASSERT_EQ(written.size(), 200000u);
    EXPECT_EQ(written.substr(0, 2), "BM");
    EXPECT_EQ(written.substr(70006, 10), "0123456789");
}

TEST(FileMapping, RefusesWhatWindowsRefuses) {
    orvella::test::TempRoot root;
    std::string path = root / "f.bin";
    orvella::test::WriteFile(path, std::string(1000, 'x'));
    orvella::test::WriteFile(root / "empty", "");
    UniqueHandle reader(OpenFile(path, GENERIC_READ, OPEN_EXISTING));
    UniqueHandle empty(OpenFile(root / "empty", GENERIC_READ, OPEN_EXISTING));

    // Failure is a null handle here, not the INVALID_HANDLE_VALUE of CreateFileA.
    EXPECT_FALSE(CreateFileMappingA(reader.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // 5000 bytes would mean growing a file of 1000, which a read-only mapping cannot do.
    EXPECT_FALSE(CreateFileMappingA(reader.get(), nullptr, PAGE_READONLY, 0, 5000, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Size 0 means "as long as the file", and an empty file leaves nothing to map.
    EXPECT_FALSE(CreateFileMappingA(empty.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    // With no file behind it, a mapping has no length to fall back on, so the size must be given.
    EXPECT_FALSE(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Names are accepted for mappings without a file, but not together with a file handle.
    EXPECT_FALSE(CreateFileMappingA(reader.get(), nullptr, PAGE_READONLY, 0, 0, "Named"));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

    UniqueHandle mapping(CreateFileMappingA(reader.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    ASSERT_TRUE(mapping);
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // 512 lies inside the 1000 bytes, so alignment is the only thing wrong with it.
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 512, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    // One byte more than the mapping holds.
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 1001), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The high half counts in units of 4 GiB, so this offset is aligned but far past the end.
    EXPECT_EQ(MapViewOfFile(mapping.get(), FILE_MAP_READ, 1, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // An open handle of the wrong kind is refused like an invalid one.
    EXPECT_EQ(MapViewOfFile(reader.get(), FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(NamedMapping, LivesWhileHeldAndReportsAnExistingOne) {
    orvella::test::TempRoot root;
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "Marrowin"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    UniqueHandle first(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Marrowin"));
    ASSERT_TRUE(first);
    // The failed open above left ERROR_FILE_NOT_FOUND, so creation must clear the code. Callers
    // tell a new block from an existing one by this value alone, since both return a handle.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* view = static_cast<char*>(MapViewOfFile(first.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 0);
    EXPECT_EQ(view[4095], 0);
    std::strcpy(view, "first");

    // A second creation meets the first object, its size and its bytes.
    UniqueHandle second(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 99, "Marrowin"));
    ASSERT_TRUE(second);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    orvella::MappedRange again = orvella::MapMappingRange(second.get(), 0, 0, false);
    ASSERT_TRUE(again);
    // The 99 asked for by the second creation is ignored, and length 0 maps the full 4096 of the
    // first.
    EXPECT_EQ(again.size(), 4096u);
    EXPECT_STREQ(reinterpret_cast<const char*>(again.data()), "first");

    UniqueHandle readOnly(OpenFileMappingA(FILE_MAP_READ, FALSE, "Marrowin"));
    ASSERT_TRUE(readOnly);
    // Access belongs to the handle: the block itself is writable, but this handle was opened for
    // reading.
    EXPECT_EQ(MapViewOfFile(readOnly.get(), FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Once every handle is closed the name is free, even while a view lives.
    first.reset();
    second.reset();
    readOnly.reset();
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "Marrowin"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    UniqueHandle fresh(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "Marrowin"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The old view still shows its own bytes, so the fresh block of the same name is a separate
    // object.
    EXPECT_STREQ(view, "first");
    UnmapViewOfFile(view);

    // Names are kept apart and cannot leave the session folder.
    UniqueHandle odd(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, "../Marrowin"));
    // "Marrowin" is still held by fresh at this point, so ERROR_SUCCESS shows that the two names
    // do not meet.
    ASSERT_TRUE(odd);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

TEST(NamedMapping, AnotherProcessWritesTheCallersBlock) {
    orvella::test::TempRoot root;
    UniqueHandle block(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1024, "Marrowin"));
    ASSERT_TRUE(block);
    // The child finds the block by name instead of using the inherited handle. Its exit code tells
    // which step failed: 1 for the open, 2 for the view.
    Child viewer([](Child&) {
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "Marrowin");
        if (!mapping)
            return 1;
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        if (!view)
            return 2;
        // Eleven characters and a zero, twice, make 24 bytes with the terminator the compiler
        // adds. The second path thus starts at 12, and byte 24, still zero from creation, closes
        // the list.
        const char list[] = "/out/x1.png\0/out/x2.png";
        std::memcpy(view, list, sizeof list);
        UnmapViewOfFile(view);
        CloseHandle(mapping);
        return 0;
    });
    // Waiting for the exit puts the child's writes before the reads below.
    ASSERT_EQ(viewer.Wait(), 0);
    auto* view = static_cast<const char*>(MapViewOfFile(block.get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "/out/x1.png");
    EXPECT_STREQ(view + 12, "/out/x2.png");
    EXPECT_EQ(view[24], 0);
    UnmapViewOfFile(view);
}

TEST(NamedMapping, AKilledHolderLeavesNothingBehind) {
    orvella::test::TempRoot root;
    Child holder([](Child& self) {
        HANDLE mapping =
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, "Marrowin");
        if (!mapping)
            return 1;
        std::memcpy(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), "stale", 6);
        // Signals only once the block exists and is filled, so the parent's open cannot come too
        // early. The parent never calls Go(), so the child keeps holding the block until it is
        // killed.
        self.SignalReady();
        self.AwaitGo();
        return 0;
    });
    ASSERT_TRUE(holder.WaitReady());
    UniqueHandle seen(OpenFileMappingA(FILE_MAP_READ, FALSE, "Marrowin"));
    EXPECT_TRUE(seen);
    // The parent's own handle has to go as well, or it would keep the name alive after the child's
    // death.
    seen.reset();
    holder.Kill();
    // Kill() only sends the signal; after Wait() the process has ended and its descriptors are
    // closed.
    holder.Wait();
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, "Marrowin"), nullptr);
    UniqueHandle made(
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 64, "Marrowin"));
    ASSERT_TRUE(made);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    orvella::MappedRange bytes = orvella::MapMappingRange(made.get(), 0, 0, false);
    ASSERT_TRUE(bytes);
    // A zero instead of the 's' of "stale" shows new memory.
    EXPECT_EQ(bytes.data()[0], std::byte{0});
}

} // namespace
