/*
 * Finds the spool files that belong to the printer and turns them into page files in the work
 * folder. ExtractSpoolFiles leads the way: it clears old files, lists the spool folder, lets
 * CheckAllSPLFiles drop other printers' files, waits for each new job to be complete, takes the
 * layout from the newest job and then splits the new ones. The page names begin with the spool
 * file's stem, and that is how a later call knows a job is already loaded.
 */
#include "viewer/spool/spool_scan.h"

#include "platform/kernel/file_io.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/system_info.h"
#include "platform/kernel/temp_files.h"
#include "platform/process/tick_count.h"
#include "platform/spooler/system_folders.h"
#include "viewer/spool/print_jobs.h"
#include "viewer/spool/spool_message.h"
#include "viewer/spool/spool_reader.h"
#include "viewer/spool/work_files.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr int kOpenTries = 5;
constexpr std::size_t kMaxShadowBytes = 1 << 20;

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// What a call fills in at most 255 characters, or "" when it fails or the
// name does not fit.
template <class Call> std::string FolderFrom(Call call) {
    char path[256] = {};
    // Told 255, the call leaves the last of the 256 zero bytes as a terminator. A name that does
    // not fit comes back as a length past the limit and gives "".
    const DWORD n = call(path, sizeof path - 1);
    return n == 0 || n >= sizeof path - 1 ? std::string() : WithSlash(path);
}

// Windows 95, 98 and Me spool one temporary metafile per page; they are
// copied to the work folder as they are.
int CopyTemporaryPages(const std::string& tempFolder, const std::string& workFolder,
                       std::vector<std::string>& pageFiles) {
    std::vector<std::string> pages;
    ListFiles(tempFolder, "~emf*.tmp", pages);
    for (size_t i = 0; i < pages.size(); ++i) {
        char name[300];
        std::snprintf(name, sizeof name, "%s%04d.emf", FileStem(pages[i]).c_str(),
                      static_cast<int>(i));
        const std::string target = WithSlash(workFolder) + name;
        // FALSE lets the copy replace a file of the same name.
        CopyFileA(pages[i].c_str(), target.c_str(), FALSE);
        pageFiles.push_back(target);
    }
    return static_cast<int>(pages.size());
}

// The later of its modification and last-access times, or -1 for a file
// that cannot be read or is empty.
long long FileTime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || st.st_size <= 0)
        return -1;
    // In nanoseconds, so files touched within the same second can still be told apart.
    auto ns = [](const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; };
    return std::max(ns(st.st_mtim), ns(st.st_atim));
}

// The newest of the files, the earlier one on a tie; "" when none counts.
std::string NewestFile(const std::vector<std::string>& files) {
    std::string newest;
    // Files that cannot be read also give -1, and the comparison is strict, so they are never
    // chosen and a tie keeps the earlier file.
    long long newestTime = -1;
    for (const std::string& file : files) {
        long long t = FileTime(file);
        if (t > newestTime) {
            newestTime = t;
            newest = file;
        }
    }
    return newest;
}

} // namespace

std::string IntakeTempFolder() {
    return FolderFrom([](LPSTR path, DWORD size) { return GetTempPathA(size, path); });
}

std::string IntakeSpoolFolder() {
    const std::string windows =
        FolderFrom([](LPSTR path, DWORD size) { return DWORD{GetWindowsDirectoryA(path, size)}; });
    // An empty folder stays empty instead of becoming a path relative to the current folder.
    return windows.empty() ? windows : windows + "system32/spool/PRINTERS/";
}

BOOL IsWindowsNT() {
    // The top bit is set on Windows 95, 98 and Me and clear on the NT line.
    return (GetVersion() & 0x80000000) == 0;
}

// The job number is the first run of digits in the stem, compared as a number: "00012" and
// "FP00012" both belong to job 12.
BOOL IsFileOfJob(const std::string& path, const std::vector<DWORD>& jobIds) {
    const std::string stem = FileStem(path);
    size_t digit = 0;
    while (digit < stem.size() && !std::isdigit(static_cast<unsigned char>(stem[digit])))
        ++digit;
    if (digit == stem.size())
        return FALSE;
    unsigned long long number = 0;
    // Capped at 2 to the power of 40, above any 32-bit id, so a long run of digits cannot wrap
    // round and match a job.
    for (; digit < stem.size() && std::isdigit(static_cast<unsigned char>(stem[digit])); ++digit)
        number = std::min(number * 10 + static_cast<unsigned>(stem[digit] - '0'), 1ULL << 40);
    for (DWORD id : jobIds)
        if (id == number)
            return TRUE;
    return FALSE;
}

// Compares the front of each page name without regard to case: stem "00012" is found in
// "000120003". An empty stem would match every page, so it is turned away first.
BOOL IsSpoolFileLoaded(const std::string& stem, const std::vector<std::string>& pageFiles) {
    if (stem.empty())
        return FALSE;
    for (const std::string& page : pageFiles) {
        const std::string name = FileStem(page);
        if (name.size() >= stem.size() && strncasecmp(name.c_str(), stem.c_str(), stem.size()) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL WaitForSpoolFile(const std::string& path) {
    long long previous = -1;
    for (;;) {
        struct stat st {};
        // Two equal sizes a second apart count as finished: 4096, 8192, 8192 ends the loop after
        // two waits. A missing or empty file ends it at once.
        if (stat(path.c_str(), &st) != 0 || st.st_size <= 0 || st.st_size == previous)
            break;
        previous = st.st_size;
        Sleep(1000);
    }
    // Asks for write access and shares reading only, which fails while the spooler still has the
    // file open for writing. Five tries have four waits between them.
    for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return TRUE;
        }
        DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ALREADY_EXISTS)
            return TRUE; // the split reports what is wrong with it
        if (attempt < kOpenTries)
            Sleep(1000);
    }
    return FALSE;
}

bool ShadowNamesPrinter(const std::string& spoolFile, const std::string& printer) {
    std::ifstream in(ShadowFilePath(spoolFile), std::ios::binary);
    // A zero character in front, so a name at the very start counts too.
    std::string bytes(2 + kMaxShadowBytes, '\0');
    // A file that did not open gives a count of 0; just the two zero bytes are left and the name
    // is not found.
    in.read(bytes.data() + 2, static_cast<std::streamsize>(kMaxShadowBytes));
    bytes.resize(2 + static_cast<size_t>(in.gcount()));
    // The name between two zero characters, on a character boundary.
    std::string wide(2, '\0');
    // "AB" becomes 0 0 'A' 0 'B' 0 0 0. The zero characters on both sides allow whole names only,
    // so "Orvella 2" does not pass for "Orvella".
    for (char c : printer) {
        wide += c;
        wide += '\0';
    }
    wide.append(2, '\0');
    // A match at an odd offset straddles two characters, so the search goes on from the next byte.
    for (size_t at = bytes.find(wide); at != std::string::npos; at = bytes.find(wide, at + 1))
        if (at % 2 == 0)
            return true;
    return false;
}

int CheckAllSPLFiles(std::vector<std::string>& spoolFiles) {
    std::vector<DWORD> jobs;
    int keep = 0;
    // The list stays unfiltered here; the caller must go by the count of 0.
    if (!GetAllPrinterJobs(jobs, &keep)) {
        ShowSpoolMessage("CheckAllSPLFiles:GetAllPrinterJobs failed, File number = %d",
                         static_cast<int>(spoolFiles.size()));
        return 0;
    }
    // Job ids decide only when the printer has jobs and keeps printed ones; otherwise the shadow
    // file's printer name does.
    const bool byJob = !jobs.empty() && keep;
    // From the back, so an erase moves only files already checked.
    for (size_t i = spoolFiles.size(); i-- > 0;) {
        bool ours = byJob ? IsFileOfJob(spoolFiles[i], jobs) != FALSE
                          : ShadowNamesPrinter(spoolFiles[i], "Orvella");
        if (!ours)
            spoolFiles.erase(spoolFiles.begin() + static_cast<long>(i));
    }
    return static_cast<int>(spoolFiles.size());
}

int ExtractSpoolFiles(BOOL freshStart, const std::string& workFolder,
                      std::vector<std::string>& pageFiles, int* reverseOrder, int* pagesPerSheet) {
    if (workFolder.empty())
        return 0;
    const std::string temp = IntakeTempFolder();
    // Pages in the work folder are deleted on a fresh start only, because otherwise pageFiles
    // still names them.
    DeleteFiles(temp, "*.emf");
    DeleteFiles(temp, "*.spl");
    if (freshStart)
        DeleteFiles(workFolder, "*.emf");
    // This way out leaves the two layout outputs untouched, so the caller sets them beforehand.
    if (!IsWindowsNT())
        return CopyTemporaryPages(temp, workFolder, pageFiles);

    std::vector<std::string> spoolFiles;
    ListFiles(IntakeSpoolFolder(), "*.SPL", spoolFiles);
    const int count = CheckAllSPLFiles(spoolFiles);
    // A job still being spooled is left to its own intake, layout and all.
    std::vector<std::string> jobs, toSplit;
    for (int i = 0; i < count; ++i) {
        // A loaded job still takes part in the choice of the newest file but is not split again.
        if (IsSpoolFileLoaded(FileStem(spoolFiles[i]), pageFiles)) {
            jobs.push_back(spoolFiles[i]);
        } else if (WaitForSpoolFile(spoolFiles[i])) {
            jobs.push_back(spoolFiles[i]);
            toSplit.push_back(spoolFiles[i]);
        }
    }
    *reverseOrder = 0;
    *pagesPerSheet = 0;
    // Must come before the split, which deletes the spool files whose times are compared here.
    const std::string newest = NewestFile(jobs);
    if (!newest.empty())
        ReadShadowFile(newest, reverseOrder, pagesPerSheet);
    for (const std::string& file : toSplit)
        SplitSpoolFile(file, workFolder, pageFiles);
    // The number of spool files of this printer, including those loaded earlier or still being
    // spooled, not the number of pages.
    return count;
}
