/*
 * Answers the reading calls from the file's text, loaded whole each time with nothing cached here
 * between calls. ReadValue trims the names, finds the key and copies its value out; the public
 * functions check their arguments first, then parse, copy or decode that value. The string call
 * also lists names when the section or key is NULL.
 */
#include "platform/kernel/atomic_file.h"
#include "platform/kernel/last_error.h"
#include "platform/profile/ini_lines.h"
#include "platform/profile/ini_lookup.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_numbers.h"
#include "platform/profile/profile_path.h"
#include "platform/profile/struct_encoding.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using namespace orvella;

// size must be at least 1, or size - 1 wraps; the caller has checked that. With size 4, "abcdef"
// becomes "abc" and 3 is returned.
DWORD CopyString(LPSTR out, DWORD size, std::string_view s) {
    std::size_t n = std::min<std::size_t>(s.size(), size - 1);
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

// Each name NUL-terminated and a second NUL after the last; a list that does
// not fit is cut and ended by two NULs.
DWORD CopyList(LPSTR out, DWORD size, const std::vector<std::string_view>& names) {
    std::string list;
    for (std::string_view name : names)
        list.append(name).push_back('\0');
    // Two NULs need two bytes, and size - 2 below would wrap.
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    // The names ab and cd take 6 bytes with their NULs. A size of 7 holds them and the closing NUL
    // and returns 6; a size of 6 cuts the list to 4 bytes plus two NULs and returns 4.
    std::size_t n = list.size() < size ? list.size() : size - 2;
    std::memcpy(out, list.data(), n);
    out[n] = '\0';
    if (n + 1 < size)
        out[n + 1] = '\0';
    return static_cast<DWORD>(n);
}

// The key's value, or nothing with the last error set.
std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR file) {
    std::string text;
    if (!ReadWholeFile(ini::ProfilePath(file), text))
        return std::nullopt;
    std::optional<std::string_view> value =
        ini::FindValue(text, ini::Trim(section), ini::Trim(key));
    if (!value) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    // A copy, since the view points into text, which ends here.
    return std::string(*value);
}

} // namespace

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    if (!section || !key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<UINT>(defaultValue);
    }
    std::optional<std::string> value = ReadValue(section, key, file);
    // An empty value counts as missing here, while the string call returns it as an empty string.
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    return ini::ParseProfileInt(*value);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                               DWORD size, LPCSTR file) {
    if (!out || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string_view fallback = ini::TrimTrailing(defaultValue ? defaultValue : "");
    if (section && key) {
        std::optional<std::string> value = ReadValue(section, key, file);
        return CopyString(out, size, value ? std::string_view(*value) : fallback);
    }
    std::string text;
    bool readable = ReadWholeFile(ini::ProfilePath(file), text);
    // A NULL section decides before key is looked at; an unreadable file gives an empty list.
    if (!section)
        return CopyList(out, size,
                        readable ? ini::SectionNames(text) : std::vector<std::string_view>{});
    std::optional<std::vector<std::string_view>> keys;
    if (readable)
        keys = ini::KeyNames(text, ini::Trim(section));
    if (keys)
        return CopyList(out, size, *keys);
    // A missing section gives the default, with a second NUL for list readers.
    DWORD n = CopyString(out, size, fallback);
    if (n + 1 < size)
        out[n + 1] = '\0';
    return n;
}

BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID out, UINT size, LPCSTR file) {
    // out may be NULL when size is 0, as no bytes are then copied.
    if (!section || !key || (!out && size != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<std::string> value = ReadValue(section, key, file);
    if (!value)
        return FALSE;
    if (!ini::DecodeStruct(*value, out, size)) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    return TRUE;
}
