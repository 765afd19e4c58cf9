/*
 * Turns each write into an edit of the whole INI text: the arguments are checked, the names
 * trimmed, and a lambda handed to Rewrite, which has RewriteTextFile apply it to the file.
 * WritePrivateProfileStructA encodes its bytes and goes through the string call, so both share the
 * same checks.
 */
#include "platform/kernel/last_error.h"
#include "platform/kernel/locations.h"
#include "platform/profile/ini_edit.h"
#include "platform/profile/ini_file.h"
#include "platform/profile/ini_lines.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_path.h"
#include "platform/profile/struct_encoding.h"

#include <cstring>

namespace {

using namespace orvella;

// A line break inside a name or value would add lines of its own.
bool HasLineBreak(LPCSTR s) {
    return s && std::strpbrk(s, "\r\n");
}

BOOL Rewrite(LPCSTR file, const std::function<std::string(std::string_view)>& edit) {
    // The folder of WIN.INI is ours to create; any other must exist.
    if (!file)
        MakeDirectories(UserConfigDir());
    return ini::RewriteTextFile(ini::ProfilePath(file), edit) ? TRUE : FALSE;
}

} // namespace

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // A key of blanks alone would give a line that starts with "=", which LineCursor does not read
    // as a key.
    if (!section || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        (key && ini::Trim(key).empty())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The edits capture these views by reference, so they must run before this call returns.
    std::string_view name = ini::Trim(section);
    if (!key)
        return Rewrite(file, [&](std::string_view t) { return ini::RemoveEntries(t, name, {}); });
    std::string_view entry = ini::Trim(key);
    if (!value)
        return Rewrite(file,
                       [&](std::string_view t) { return ini::RemoveEntries(t, name, entry); });
    return Rewrite(file, [&](std::string_view t) { return ini::SetValue(t, name, entry, value); });
}

BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR file) {
    // To the string call a NULL key means the whole section, which a struct write must not delete.
    if (!key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!data)
        return WritePrivateProfileStringA(section, key, nullptr, file);
    std::string encoded = ini::EncodeStruct(data, size);
    return WritePrivateProfileStringA(section, key, encoded.c_str(), file);
}
