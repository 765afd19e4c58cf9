/*
 * Lists a folder from a snapshot. FindFirstFileA splits the path, reads and sorts all matching
 * entries and keeps them in a FindObject behind the returned handle. FindNextFileA only steps
 * through that list, so files made or removed later do not change a running search. FindClose
 * frees it.
 */
#include "platform/kernel/find_file.h"

#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

class FindObject : public orvella::KernelObject {
  public:
    std::vector<WIN32_FIND_DATAA> entries;
    // Index of the entry to hand out next; equal to the size of entries when the search is used
    // up.
    std::size_t next = 0;
};

// Without ranks, a name such as "!a" would sort ahead of ".", as '!' is the lower character.
int Rank(const char* name) {
    if (std::strcmp(name, ".") == 0)
        return 0;
    return std::strcmp(name, "..") == 0 ? 1 : 2;
}

// Names that differ only in case can coexist on Linux, so strcmp settles the tie: "README" comes
// before "Readme".
bool Before(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    int ra = Rank(a.cFileName), rb = Rank(b.cFileName);
    if (ra != rb)
        return ra < rb;
    int folded = strcasecmp(a.cFileName, b.cFileName);
    return folded != 0 ? folded < 0 : std::strcmp(a.cFileName, b.cFileName) < 0;
}

// Every entry of the folder that matches, or false with the last error set.
bool ReadMatches(const std::string& folder, const std::string& pattern,
                 std::vector<WIN32_FIND_DATAA>& out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        // The length check makes the later strcpy fit cFileName with its terminating zero.
        if (std::strlen(entry->d_name) >= MAX_PATH ||
            !orvella::MatchWildcard(pattern, entry->d_name))
            continue;
        // An entry deleted since readdir returned it fails both lookups and is left out.
        struct stat st {};
        // A dangling link is listed as itself.
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0 &&
            fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        WIN32_FIND_DATAA data{};
        WIN32_FILE_ATTRIBUTE_DATA info = orvella::FileInfoFromStat(st);
        // The find data starts with the same fields as the attribute data, so one copy fills
        // attributes, times and size.
        std::memcpy(&data, &info, sizeof info);
        std::strcpy(data.cFileName, entry->d_name);
        out.push_back(data);
    }
    closedir(dir);
    std::sort(out.begin(), out.end(), Before);
    return true;
}

} // namespace

// Guards the memcpy in ReadMatches: if the layouts drifted apart, sizes and times would land in
// the wrong fields.
static_assert(offsetof(WIN32_FIND_DATAA, nFileSizeLow) ==
              offsetof(WIN32_FILE_ATTRIBUTE_DATA, nFileSizeLow));

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string all = fileName;
    std::string::size_type slash = all.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : all.substr(0, slash);
    std::string pattern = slash == std::string::npos ? all : all.substr(slash + 1);
    auto search = std::make_unique<FindObject>();
    if (!ReadMatches(folder, pattern, search->entries))
        return INVALID_HANDLE_VALUE;
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = search->entries[0];
    // Entry 0 has just been handed out. This must precede RegisterHandle, which takes the object
    // away from search.
    search->next = 1;
    HANDLE handle = orvella::RegisterHandle(std::move(search));
    // RegisterHandle fails with NULL, but callers of this function test for INVALID_HANDLE_VALUE.
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
    auto* search = orvella::LookupHandle<FindObject>(findFile);
    if (!search || !findData) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The handle stays open at the end, and further calls give the same error until FindClose.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *findData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    // The type check keeps this call from closing a handle of another kind, such as a file.
    if (!orvella::LookupHandle<FindObject>(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(findFile);
}
