// The registry: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, each kept in one
// file on disk (see hive_store.h). Key and value names are compared without
// regard to ASCII case and keep the case they were created with; value data
// is kept byte for byte with its type. Every call reads the store afresh, so
// a value written by another process is seen by the next read. The calls
// return Windows error codes and leave the last error alone.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/file_info.h"
#include "platform/kernel/last_error.h"

using REGSAM = DWORD;
using LSTATUS = LONG;

// As Windows defines them: the 32-bit values sign-extended.
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<LONG>(0x80000001)));
inline const HKEY HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<LONG>(0x80000002)));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// ERROR_FILE_NOT_FOUND when the key does not exist. An empty or NULL subKey
// opens key itself again. Access is checked by the calls that follow
// (ERROR_ACCESS_DENIED).
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Opens the key, creating it and its missing parents, with all access.
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM access, LPVOID securityAttributes, PHKEY result, LPDWORD disposition);

// NULL or "" names the key's default value. With data NULL, *size receives
// the size; with a buffer too small, ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);
// Stores exactly size bytes of data (a string's terminating zero counts only
// when the caller includes it, as on Windows).
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegDeleteValueA(HKEY key, LPCSTR name);

// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// Subkeys in alphabetical order, values in the order they were first set;
// ERROR_NO_MORE_ITEMS past the last. *nameLength is the buffer's size in,
// the name's length without its zero out. Write times are not kept:
// lastWriteTime (may be NULL) receives zero.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPSTR keyClass, LPDWORD classLength, FILETIME* lastWriteTime);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD size);

LONG RegCloseKey(HKEY key);
