/*
 * Stores one small file per window in the session's window folder, where other processes can look
 * up the window's owner. The first line holds the process, thread and endpoint ids, and the title
 * follows it. AllocateSessionId hands out window and endpoint ids from a locked counter file. A
 * record may outlive its process, so ConnectToWindow tests it by connecting to the endpoint it
 * names and deletes it when that endpoint is gone.
 */
#include "platform/user/window_records.h"

#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/user/endpoint.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>

namespace orvella::user {
namespace {

// Clear of the small values that name special windows (HWND_TOP, HWND_BROADCAST).
constexpr std::uint64_t kFirstId = 0x10000;
// 1 MiB, which bounds what ReadWindowRecord allocates for one file.
constexpr off_t kMaxRecordBytes = 1 << 20;
// Sets records apart from the counter, the sockets and the temporary files in the same folder.
const char kRecordSuffix[] = ".win";

std::string RecordPath(const std::string& dir, std::uint64_t hwnd) {
    return dir + "/" + std::to_string(hwnd) + kRecordSuffix;
}

// For this user alone, never through a link, and not inherited by children.
UniqueFd OpenPrivate(const std::string& path, int flags) {
    return UniqueFd(open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600));
}

// The lock goes when the descriptor is closed, so the caller keeps the descriptor open for as long
// as it needs the lock.
bool LockExclusive(int fd) {
    int rc;
    do
        rc = flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Returns the place after the last digit, or null when there are no digits or the value exceeds 64
// bits. from_chars does not skip leading spaces.
const char* ParseNumber(const char* p, const char* end, std::uint64_t& value) {
    auto [next, ec] = std::from_chars(p, end, value);
    return ec == std::errc() ? next : nullptr;
}

} // namespace

std::string WindowsDir() {
    std::string session = SessionDir();
    std::string dir = session + "/window";
    if (session.empty() || !MakeDirectories(dir, true)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    return dir;
}

std::uint64_t AllocateSessionId(const std::string& dir) {
    // The counter file is never removed, so no number comes round again.
    UniqueFd counter = OpenPrivate(dir + "/.ids", O_RDWR | O_CREAT);
    if (!counter || !LockExclusive(counter.get())) {
        SetLastErrorFromErrno();
        return 0;
    }
    std::uint64_t last = 0;
    // A new file yields 0 bytes, so last is 0 and the id is max(1, 65536) = 65536; the next call
    // gives 65537.
    if (pread(counter.get(), &last, sizeof last, 0) != static_cast<ssize_t>(sizeof last))
        last = 0;
    if (last == std::numeric_limits<std::uint64_t>::max()) {
        // Only a planted file gets here; starting again would hand out used ids.
        SetLastError(ERROR_OUTOFMEMORY);
        return 0;
    }
    std::uint64_t next = std::max(last + 1, kFirstId);
    // Stored before it is returned and with the lock still held, so two processes do not get the
    // same number.
    if (pwrite(counter.get(), &next, sizeof next, 0) != static_cast<ssize_t>(sizeof next)) {
        SetLastErrorFromErrno();
        return 0;
    }
    return next;
}

bool WriteWindowRecord(const std::string& dir, std::uint64_t hwnd, const WindowRecord& record) {
    std::string text = std::to_string(record.processId) + " " + std::to_string(record.threadId) +
                       " " + std::to_string(record.endpoint) + "\n" + record.title;
    // One writer per window: its owner process, under its window table lock.
    std::string temp = dir + "/" + std::to_string(hwnd) + ".tmp";
    bool ok;
    {
        UniqueFd fd = OpenPrivate(temp, O_WRONLY | O_CREAT | O_TRUNC);
        ok = fd && write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // Renaming over the old record means a reader opens either the old text or the complete new
    // one.
    ok = ok && std::rename(temp.c_str(), RecordPath(dir, hwnd).c_str()) == 0;
    if (!ok) {
        // Comes before unlink, which can change errno.
        SetLastErrorFromErrno();
        unlink(temp.c_str());
    }
    return ok;
}

std::optional<WindowRecord> ReadWindowRecord(std::uint64_t hwnd) {
    std::string dir = WindowsDir();
    UniqueFd fd = dir.empty() ? UniqueFd() : OpenPrivate(RecordPath(dir, hwnd), O_RDONLY);
    struct stat st {};
    if (!fd || fstat(fd.get(), &st) != 0 || st.st_size > kMaxRecordBytes) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    ssize_t got = pread(fd.get(), text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);

    std::uint64_t pid = 0, tid = 0, endpoint = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    size_t newline = text.find('\n');
    const char* lineEnd = newline == std::string::npos ? nullptr : p + newline;
    // For "1200 1201 65536" p steps past each number in turn and ends at the newline. A missing
    // number or separator leaves p null or short of it.
    if (lineEnd)
        p = ParseNumber(p, lineEnd, pid);
    if (p && p < lineEnd && *p == ' ')
        p = ParseNumber(p + 1, lineEnd, tid);
    if (p && p < lineEnd && *p == ' ')
        p = ParseNumber(p + 1, lineEnd, endpoint);
    // Ids that do not fit the 32 bits they are reported in would name
    // another process or thread.
    constexpr std::uint64_t kMaxId = 0xFFFFFFFFu;
    // A line with just two numbers also ends at the newline, but leaves endpoint at 0 and is
    // refused for that.
    if (!lineEnd || p != lineEnd || endpoint == 0 || pid > kMaxId || tid > kMaxId) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    WindowRecord record;
    record.processId = static_cast<DWORD>(pid);
    record.threadId = static_cast<DWORD>(tid);
    record.endpoint = endpoint;
    // Everything after the first newline is the title, so a title may contain newlines itself.
    record.title.assign(lineEnd + 1, end);
    return record;
}

void RemoveWindowRecord(const std::string& dir, std::uint64_t hwnd) {
    unlink(RecordPath(dir, hwnd).c_str());
}

std::vector<std::uint64_t> ListWindowRecords() {
    std::vector<std::uint64_t> ids;
    std::string dir = WindowsDir();
    std::unique_ptr<DIR, int (*)(DIR*)> folder(dir.empty() ? nullptr : opendir(dir.c_str()),
                                               closedir);
    if (!folder)
        return ids;
    while (dirent* entry = readdir(folder.get())) {
        std::string_view name(entry->d_name);
        std::uint64_t id = 0;
        const char* end = ParseNumber(name.data(), name.data() + name.size(), id);
        // "65537.win" parses to 65537 with ".win" left over. "65536.sock" leaves ".sock" and
        // ".ids" has no digits, so both are passed over.
        if (end && std::string_view(end) == kRecordSuffix)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

UniqueFd ConnectToWindow(std::uint64_t hwnd, WindowRecord& record) {
    std::optional<WindowRecord> found = ReadWindowRecord(hwnd);
    if (!found)
        return {};
    UniqueFd connection = ConnectEndpoint(found->endpoint);
    // Other errors, such as a refused user, do not show that the owner is gone, so the record
    // stays.
    if (!connection && GetLastError() == ERROR_INVALID_WINDOW_HANDLE)
        RemoveWindowRecord(WindowsDir(), hwnd);
    record = std::move(*found);
    return connection;
}

// The connection is dropped at once without a request; making it was the test.
std::optional<WindowRecord> FindLiveRecord(std::uint64_t hwnd) {
    WindowRecord record;
    if (!ConnectToWindow(hwnd, record))
        return std::nullopt;
    return record;
}

} // namespace orvella::user
