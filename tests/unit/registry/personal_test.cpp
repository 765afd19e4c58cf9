/*
 * Checks where the "Personal" shell folder value comes from. In a test root it starts as that
 * root's Documents folder, and a value written by the program replaces it for good. Outside such a
 * root it follows the user's documents folder, which is looked up in user-dirs.dirs, then in the
 * environment, then as the home folder. ScopedEnv shields the cases from the real environment and
 * from one another, while ReadPersonal reads the value through the registry calls themselves.
 */
#include "platform/kernel/locations.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using orvella::test::TempRoot;

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                                      "Shell Folders";

// "Personal" as the viewer reads it: at most 260 bytes, a string.
std::string ReadPersonal() {
    HKEY key = nullptr;
    // The failures return texts in brackets that equal none of the expected paths, so a comparison
    // shows which step went wrong.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "(no key)";
    char buffer[260] = {};
    DWORD size = sizeof buffer, type = 0;
    LONG r =
        RegQueryValueExA(key, "Personal", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // size counts the terminating zero, so the last stored byte must be that zero. The test for 0
    // has to come first, or size - 1 would index outside the buffer.
    if (r != ERROR_SUCCESS || type != REG_SZ || size == 0 || buffer[size - 1] != '\0')
        return "(bad value)";
    return buffer;
}

TEST(Personal, IsSeededFromTheDocumentsFolderAndThenKept) {
    TempRoot root;
    EXPECT_EQ(ReadPersonal(), root.path() + "/Documents");
    HKEY key = nullptr;
    // The seeded key is there already, and creating it simply opens it.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kShellFolders, &key), ERROR_SUCCESS);
    const char mine[] = "/srv/papers";
    // Written in lower case on purpose of the check: value names ignore case, so this replaces
    // "Personal". sizeof includes the zero that ReadPersonal insists on.
    ASSERT_EQ(RegSetValueExA(key, "personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(mine),
                             sizeof mine),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadPersonal(), mine);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnv {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old text is copied before the variable changes, because the pointer from getenv may
        // not survive setenv. had tells a variable that was unset from one that was empty.
        m_saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // Undone from last to first, so a name set twice ends with the value it had before the
        // first change.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

  private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> m_saved;
};

TEST(Personal, FollowsTheUsersDocumentsFolderOutsideAnOrvellaRoot) {
    TempRoot scratch; // only a folder here: the cases run without ORVELLA_ROOT
    std::string home = scratch / "home";
    ASSERT_TRUE(orvella::MakeDirectories(home + "/.config"));
    struct Case {
        const char* userDirs; // nullptr: no user-dirs.dirs
        const char* env;      // XDG_DOCUMENTS_DIR, nullptr: unset
        std::string expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", nullptr, home + "/Papers"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n  XDG_DOCUMENTS_DIR=\"/data/My "
         "\\\"Docs\\\"/\"\n",
         nullptr, "/data/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "/from/env", home + "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"relative/ignored\"\n", "/from/env", "/from/env"},
        {nullptr, "/from/env", "/from/env"},
        {nullptr, nullptr, home},
    };
    // An absolute entry in the file beats the variable, a relative one is passed over in favour of
    // it, and with neither the home folder is left. The second case also loses its closing slash
    // and the backslashes before its quotes.
    for (const Case& c : cases) {
        // Destroyed at the end of each pass, so a case starts from the real environment and not
        // from the previous case.
        ScopedEnv env;
        env.Set("ORVELLA_ROOT", nullptr);
        env.Set("HOME", home.c_str());
        // The XDG variables are cleared so that the lookup uses .config below the scratch home and
        // not a folder of the user running the test.
        env.Set("XDG_CONFIG_HOME", nullptr);
        env.Set("XDG_DATA_HOME", nullptr);
        env.Set("XDG_DOCUMENTS_DIR", c.env);
        std::string dirs = home + "/.config/user-dirs.dirs";
        // A file left by the previous case would otherwise answer for the cases that want none.
        std::remove(dirs.c_str());
        if (c.userDirs) {
            ASSERT_TRUE(orvella::test::WriteFile(dirs, c.userDirs));
        }
        EXPECT_EQ(orvella::DocumentsDir(), c.expected) << (c.userDirs ? c.userDirs : "(none)");
        // The store lives below the scratch home, and the seed follows.
        EXPECT_EQ(orvella::UserConfigDir().rfind(home, 0), 0u);
        // The cases share one home and none of them writes the value, yet the expected path
        // changes between them: having been read once must not fix the seed.
        EXPECT_EQ(ReadPersonal(), c.expected);
    }
}

} // namespace
