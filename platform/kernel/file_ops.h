// Files and folders by name: create, remove, copy, move, attributes.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/file_info.h"

// ERROR_ALREADY_EXISTS when the path exists, ERROR_PATH_NOT_FOUND when its
// parent folder is missing. securityAttributes is ignored.
BOOL CreateDirectoryA(LPCSTR pathName, LPVOID securityAttributes);
// ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY for a file, ERROR_FILE_NOT_FOUND.
BOOL RemoveDirectoryA(LPCSTR pathName);

// Copies the bytes, the mode and the last write time. An existing target is
// replaced unless failIfExists is set (then ERROR_FILE_EXISTS). The source
// is read with read sharing only, so a file that is being written by a
// handle of ours is not copied (ERROR_SHARING_VIOLATION), and a file is
// never copied onto itself. A copy that fails halfway removes the target.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

// Renames a file or folder. ERROR_ALREADY_EXISTS when the target exists.
// To another file system a file is copied and then removed; a folder there
// gives ERROR_NOT_SAME_DEVICE.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);

// ERROR_ACCESS_DENIED for a folder. Both delete and move fail with
// ERROR_SHARING_VIOLATION while a handle of ours holds the file without
// FILE_SHARE_DELETE.
BOOL DeleteFileA(LPCSTR fileName);

// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when the path is missing.
DWORD GetFileAttributesA(LPCSTR fileName);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

// Attributes, times and size of a file or folder; information points to a
// WIN32_FILE_ATTRIBUTE_DATA.
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID information);
