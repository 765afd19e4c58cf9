/*
 * Takes a file's entries out of the list of renames due at the next system start.
 * CancelPendingRenamesOf reads the registry value into memory, lets RemovePendingRenames edit the
 * bytes in place, and writes the result back under the type it was read with.
 */
#include "setup/pending_renames.h"

#include "platform/registry/registry.h"

#include <algorithm>
#include <cstring>

namespace orvella::setup {
namespace {

constexpr char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kValue[] = "PendingFileRenameOperations";
constexpr DWORD kBufferBytes = 16384;

// The end of the zero-terminated string at `at` (its terminating zero
// included), or 0 when it runs past the data.
size_t StringEnd(const std::vector<BYTE>& data, size_t at) {
    auto zero = std::find(data.begin() + static_cast<long>(at), data.end(), 0);
    return zero == data.end() ? 0 : static_cast<size_t>(zero - data.begin()) + 1;
}

} // namespace

void RemovePendingRenames(std::vector<BYTE>& data, const std::string& source) {
    size_t at = 0;
    // An empty string ends the list only where a source is expected. The loop steps by whole
    // pairs, so an empty target does not stop it.
    while (at < data.size() && data[at] != 0) {
        size_t sourceEnd = StringEnd(data, at);
        size_t targetEnd = sourceEnd && sourceEnd < data.size() ? StringEnd(data, sourceEnd) : 0;
        if (!targetEnd)
            return;
        // The end positions include the zero: for source "ab" at 0, sourceEnd is 3 and the length
        // 3 - 0 - 1 = 2.
        bool match = sourceEnd - at - 1 == source.size() &&
                     std::memcmp(data.data() + at, source.data(), source.size()) == 0;
        // After an erase the next pair has moved to at, so at stays put and neighbouring
        // duplicates are removed too.
        if (match)
            data.erase(data.begin() + static_cast<long>(at),
                       data.begin() + static_cast<long>(targetEnd));
        else
            at = targetEnd;
    }
}

void CancelPendingRenamesOf(const std::string& source) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_ALL_ACCESS, &key) != 0)
        return;
    std::vector<BYTE> data(kBufferBytes);
    DWORD size = kBufferBytes, type = 0;
    if (RegQueryValueExA(key, kValue, nullptr, &type, data.data(), &size) == 0) {
        // Drops the unused rest of the buffer, so only bytes that were read are edited and written
        // back.
        data.resize(size);
        RemovePendingRenames(data, source);
        RegSetValueExA(key, kValue, 0, type, data.data(), static_cast<DWORD>(data.size()));
    }
    RegCloseKey(key);
}

} // namespace orvella::setup
