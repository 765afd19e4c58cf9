/*
 * Has two child processes write 1000 keys each into one INI file while the parent keeps reading
 * it. During the writing, each text read must end at a line end and hold no fewer keys than the
 * one before. After both writers have exited, the parent counts the names in the file and samples
 * their values, so an update lost between the two writers would show.
 */
#include "platform/profile/profile.h"
#include "tests/unit/profile/profile_file.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using orvella::test::ProfileFile;

constexpr int kKeysPerWriter = 1000;

// Writes its keys in a child process; the exit code counts failed writes.
pid_t StartWriter(const std::string& path, char name) {
    // Only the child gets 0 and goes on; the parent returns the pid, or -1 for a failed fork,
    // which the test checks.
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    int failed = 0;
    for (int i = 0; i < kKeysPerWriter; ++i) {
        std::string key = name + std::to_string(i);
        if (!WritePrivateProfileStringA("Keys", key.c_str(), std::to_string(i).c_str(),
                                        path.c_str()))
            ++failed;
    }
    // Ends the child without running the cleanup of the test state it copied from the parent.
    _exit(failed > 0 ? 1 : 0);
}

int CountKeys(const std::string& text) {
    int count = 0;
    // The values are plain digits, so each key line adds exactly one equals sign.
    for (std::size_t pos = 0; (pos = text.find('=', pos)) != std::string::npos; ++pos)
        ++count;
    return count;
}

TEST(ProfileConcurrency, TwoWritingProcessesLoseNoKeyAndReadersSeeWholeFiles) {
    ProfileFile file;
    pid_t a = StartWriter(file.path, 'a');
    pid_t b = StartWriter(file.path, 'b');
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);

    // While they write, every file a reader sees is whole and never shrinks.
    int seen = 0;
    bool whole = true;
    int statusA = -1;
    int statusB = -1;
    while (statusA < 0 || statusB < 0) {
        // A result of 0 means still running, kept as -1. A collected status is 0 or more, so each
        // child is reaped once.
        if (statusA < 0 && waitpid(a, &statusA, WNOHANG) == 0)
            statusA = -1;
        if (statusB < 0 && waitpid(b, &statusB, WNOHANG) == 0)
            statusB = -1;
        std::string text = orvella::test::ReadFile(file.path);
        // Empty text is accepted, as nothing may have been written yet.
        whole = whole && (text.empty() || text.back() == '\n');
        int keys = CountKeys(text);
        whole = whole && keys >= seen;
        seen = keys;
    }
    EXPECT_TRUE(whole);
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);

    // Must hold the whole list, or names would be cut. Each writer's names take 20 + 270 + 3600
    // characters and 1000 NULs, so both need 9780 bytes.
    std::vector<char> list(64 * 1024);
    DWORD n = GetPrivateProfileStringA("Keys", nullptr, "", list.data(),
                                       static_cast<DWORD>(list.size()), file.path.c_str());
    int names = 0;
    // Each name ends in a NUL, and the returned length leaves out the extra one that closes the
    // list.
    for (DWORD i = 0; i < n; ++i)
        names += list[i] == '\0';
    EXPECT_EQ(names, 2 * kKeysPerWriter);
    for (char name : {'a', 'b'})
        for (int i = 0; i < kKeysPerWriter; i += 97) {
            std::string key = name + std::to_string(i);
            // The default of -1 matches no expected value, so a missing key cannot pass.
            EXPECT_EQ(GetPrivateProfileIntA("Keys", key.c_str(), -1, file.path.c_str()),
                      static_cast<UINT>(i));
        }
}

} // namespace
