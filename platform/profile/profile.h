// The private-profile (INI) functions the viewer keeps its settings with.
// Section and key names match without regard to ASCII case; values come back
// without surrounding blanks and without one pair of enclosing quotes. Names
// and values are bytes, so UTF-8 passes through unchanged. A NULL file name
// means the per-user WIN.INI. Reads take no lock: every write replaces the
// file atomically under a writers' lock, so a reader sees either the old or
// the new file, and two processes writing at once never lose a key.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

// The value as a number: blanks, an optional sign, then decimal digits or
// "0x" and hexadecimal digits, up to the first other character. A value
// without digits gives 0; a missing or empty value gives defaultValue.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);

// Copies the value, cut to size - 1 bytes and NUL-terminated, and returns
// the bytes copied. A missing key or file gives defaultValue without its
// trailing blanks (NULL means ""). With key NULL the key names of the
// section, with section NULL the section names, are copied as a list: each
// name NUL-terminated, the list ended by a second NUL; a list that does not
// fit is cut and ended by two NULs, and size - 2 is returned.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                               DWORD size, LPCSTR file);

// Reads size bytes written by WritePrivateProfileStructA. A value of the
// wrong length, with a character that is not a hexadecimal digit or with a
// wrong checksum fails with ERROR_INVALID_DATA and leaves out untouched.
BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID out, UINT size, LPCSTR file);

// Sets a key, replacing its line in place and keeping every other line and
// the file's line endings; creates the file, section and key as needed.
// value NULL deletes the key, key NULL the whole section. Names and values
// holding a line break are refused with ERROR_INVALID_PARAMETER, since they
// would add lines of their own to the file.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Writes size bytes as two upper-case hexadecimal digits each, followed by
// two more for the low 8 bits of their sum. data NULL deletes the key.
BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size, LPCSTR file);

// The same on the per-user WIN.INI.
UINT GetProfileIntA(LPCSTR section, LPCSTR key, int defaultValue);
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

namespace orvella {

// Full path of the per-user WIN.INI.
std::string WinIniPath();

} // namespace orvella
