/*
 * Lists a folder's non-empty files by pattern and deletes such a listing, sparing the settings
 * file. DeleteFiles takes its paths from ListFiles, so whatever that skips also survives deletion.
 */
#include "viewer/spool/work_files.h"

#include "platform/kernel/file_ops.h"
#include "platform/kernel/find_file.h"
#include "viewer/core/settings_location.h"

namespace {
// back() needs a non-empty string; ListFiles turns an empty folder away before calling this.
std::string WithSlash(const std::string& folder) {
    return folder.back() == '/' ? folder : folder + "/";
}
} // namespace

int ListFiles(const std::string& folder, const std::string& pattern,
              std::vector<std::string>& list) {
    if (folder.empty() || pattern.empty())
        return 0;
    list.clear();
    const std::string base = WithSlash(folder);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((base + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Both halves count: a file of exactly 4 GB has a low half of 0.
        bool isEmpty = found.nFileSizeLow == 0 && found.nFileSizeHigh == 0;
        if (!isFolder && !isEmpty)
            list.push_back(base + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return static_cast<int>(list.size());
}

void DeleteFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> files;
    // With an empty folder or pattern the fresh list stays empty, so nothing is deleted.
    ListFiles(folder, pattern, files);
    for (const std::string& file : files) {
        // The work folder may be the settings file's own folder (the
        // fallback into the Personal folder): the settings are no work file.
        if (file == g_szOptionIniPath)
            continue;
        DeleteFileA(file.c_str());
    }
}
