/*
 * Loads a registry hive from its text file and changes it under a lock. LoadHive only reads;
 * UpdateHive parses the text it gets inside RewriteFileLocked, runs the change on that tree and
 * hands back the new text, so a change does not work on a tree loaded earlier. Both go through
 * ParseStored and so see the same defaults.
 */
#include "platform/registry/hive_store.h"

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/registry/hive_format.h"

#include <cerrno>

namespace orvella {
namespace {

// The tree stored as text, with the per-user defaults added to
// HKEY_CURRENT_USER where they are missing.
LONG ParseStored(Hive hive, std::string_view text, RegNode* root) {
    if (!ParseHive(text, root))
        return ERROR_BADDB;
    // Adding the defaults does not set UpdateHive's modified flag, so they are serialized only
    // along with a change that sets it.
    if (hive == Hive::CurrentUser)
        AddUserDefaults(*root);
    return ERROR_SUCCESS;
}

} // namespace

std::string HivePath(Hive hive) {
    return hive == Hive::LocalMachine ? SystemRootDir() + "/registry/HKLM.reg"
                                      : UserConfigDir() + "/registry/HKCU.reg";
}

LONG LoadHive(Hive hive, RegNode* root) {
    std::string text;
    if (!ReadWholeFile(HivePath(hive), text)) {
        // No hive yet, or not even its folder: an empty one.
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return static_cast<LONG>(error);
    }
    return ParseStored(hive, text, root);
}

LONG UpdateHive(Hive hive, const HiveChange& change) {
    std::string path = HivePath(hive);
    if (!MakeDirectories(path.substr(0, path.rfind('/'))))
        return static_cast<LONG>(ErrorFromErrno(errno));
    LONG result = ERROR_SUCCESS;
    // Swaps the four characters of ".reg": HKCU.reg is locked through HKCU.lock.
    BOOL stored = RewriteFileLocked(path, path.substr(0, path.size() - 4) + ".lock",
                                    [&](std::string& text, bool) {
                                        RegNode root;
                                        bool modified = false;
                                        result = ParseStored(hive, text, &root);
                                        if (result == ERROR_SUCCESS)
                                            result = change(root, modified);
                                        if (result != ERROR_SUCCESS)
                                            return FALSE;
                                        if (modified)
                                            text = SerializeHive(root);
                                        return TRUE;
                                    });
    // A failed parse or change has already set result; the last error is used only when the file
    // work itself failed.
    if (!stored && result == ERROR_SUCCESS)
        result = static_cast<LONG>(GetLastError());
    return result;
}

} // namespace orvella
