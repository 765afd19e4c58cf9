/*
 * Checks the system language and Windows version that the program reports, both of which are
 * steered by environment variables. Each test first lets a ScopedEnv save and clear the variables
 * it uses, then sets them row by row and asks again, which works only if the answers are not
 * cached. The last test also starts a child process to see that the chosen version is passed on.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/system_info.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared by hand because POSIX leaves this to the program. It is handed to the spawned child
// below.
extern char** environ;

namespace {

// Sets or clears variables for one test and puts the old values back.
class ScopedEnv {
  public:
    // Saves and then clears each named variable. The names are kept as pointers, so they must
    // outlive the object, as string literals do.
    ScopedEnv(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* old = std::getenv(name);
            // The flag tells an unset variable from one set to an empty string, since both are
            // saved as "".
            m_saved.push_back({name, old ? old : "", old != nullptr});
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const Saved& s : m_saved) {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }
    // Sets a value, or clears the variable when given null. It saves nothing, so the old value
    // comes back only for names given to the constructor.
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

  private:
    struct Saved {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Saved> m_saved;
};

TEST(SystemIdentity, LanguageComesFromTheFirstLocaleVariableSet) {
    ScopedEnv env{"LC_ALL", "LC_MESSAGES", "LANG"};
    // LC_ALL wins over LC_MESSAGES, and that over LANG, but an empty value counts as unset, as the
    // last row shows. Languages without an entry of their own, such as German, give 0x0409.
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LANGID expected;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", 0x0411},
        {nullptr, nullptr, "ja", 0x0411},
        {nullptr, nullptr, "zh_TW.UTF-8", 0x0404},
        {nullptr, nullptr, "zh_HK", 0x0404},
        {nullptr, nullptr, "zh_MO.UTF-8", 0x0404},
        {nullptr, nullptr, "zh_CN.GB2312", 0x0804},
        {nullptr, nullptr, "zh_SG", 0x0804},
        {nullptr, nullptr, "zh", 0x0804},
        {nullptr, nullptr, "de_DE.UTF-8", 0x0409},
        {nullptr, nullptr, "C", 0x0409},
        {nullptr, nullptr, nullptr, 0x0409},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 0x0411},
        {"en_GB.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", 0x0409},
        {"", "", "zh_TW", 0x0404},
    };
    for (const Case& c : cases) {
        ScopedEnv::Set("LC_ALL", c.lcAll);
        ScopedEnv::Set("LC_MESSAGES", c.lcMessages);
        ScopedEnv::Set("LANG", c.lang);
        EXPECT_EQ(GetSystemDefaultLangID(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(PRIMARYLANGID(0x0411), LANG_JAPANESE);
    EXPECT_EQ(PRIMARYLANGID(0x0804), LANG_CHINESE);
    EXPECT_EQ(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), 0x0404);
}

TEST(SystemIdentity, VersionIsNtUnlessOverriddenTo9x) {
    ScopedEnv env{"ORVELLA_WINDOWS_VERSION"};
    // The low byte of the version is the major number and the next byte the minor one: 0x0A280105
    // gives 5.1, with build 0x0A28, or 2600, in the high word. For 9x the top bit is set, and
    // 0x80000A04 gives 4.10. Its build field repeats the version above the build: 0x040A07CE holds
    // 4.10 and 1998.
    struct Case {
        const char* value;
        DWORD version;
        DWORD major, minor, build, platform;
    } cases[] = {
        {nullptr, 0x0A280105, 5, 1, 2600, VER_PLATFORM_WIN32_NT},
        {"nt", 0x0A280105, 5, 1, 2600, VER_PLATFORM_WIN32_NT},
        {"bogus", 0x0A280105, 5, 1, 2600, VER_PLATFORM_WIN32_NT},
        {"9x", 0x80000A04, 4, 10, 0x040A07CE, VER_PLATFORM_WIN32_WINDOWS},
    };
    for (const Case& c : cases) {
        ScopedEnv::Set("ORVELLA_WINDOWS_VERSION", c.value);
        EXPECT_EQ(GetVersion(), c.version) << (c.value ? c.value : "unset");
        OSVERSIONINFOA info{};
        // The caller states the structure's size before the call. A size that does not fit is
        // refused, as the end of this test shows.
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(GetVersionExA(&info));
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        EXPECT_EQ(info.dwBuildNumber, c.build);
        EXPECT_EQ(info.dwPlatformId, c.platform);
    }
    OSVERSIONINFOA wrong{};
    wrong.dwOSVersionInfoSize = 12;
    EXPECT_FALSE(GetVersionExA(&wrong));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(SystemIdentity, SetterReachesProgramsStartedLater) {
    ScopedEnv env{"ORVELLA_WINDOWS_VERSION"};
    orvella::SetWindowsFamily(orvella::WindowsFamily::Win9x);
    EXPECT_NE(GetVersion() & 0x80000000, 0u);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char program[] = "printenv";
    char variable[] = "ORVELLA_WINDOWS_VERSION";
    char* argv[] = {program, variable, nullptr};
    pid_t pid = -1;
    // The child gets the current environment, so it sees the variable only if the setter changed
    // it there.
    ASSERT_EQ(posix_spawnp(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or the read would wait forever if the
    // child printed nothing.
    close(out[1]);
    char seen[16] = {};
    ssize_t n = read(out[0], seen, sizeof seen - 1);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    // The read gives -1 on failure, which must not be used as a length.
    EXPECT_EQ(std::string(seen, n > 0 ? n : 0), "9x\n");

    orvella::SetWindowsFamily(orvella::WindowsFamily::Nt);
    EXPECT_EQ(GetVersion() & 0x80000000, 0u);
}

} // namespace
