/*
 * Answers both folder queries through CopyFolder, which creates the folder before looking at the
 * buffer, so even a call that just asks for the size creates it.
 */
#include "platform/spooler/system_folders.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/spooler/spool_paths.h"

#include <cstring>
#include <string>

namespace {

UINT CopyFolder(const std::string& folder, LPSTR buffer, UINT size) {
    if (!orvella::MakeDirectories(folder)) {
        SetLastErrorFromErrno();
        return 0;
    }
    // A 10-character path needs size 11: with 10 the result is 11 and nothing is copied, with 11
    // the result is 10.
    if (!buffer || size < folder.size() + 1)
        return static_cast<UINT>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}

} // namespace

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    return CopyFolder(orvella::SystemRootDir(), buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    return CopyFolder(orvella::spool::SystemFolder(), buffer, size);
}
