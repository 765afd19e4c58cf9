// Splitting a path into drive, folder, name and extension, and joining them.
// Paths here have no drive and use "/" between folders.
#pragma once

#include <cstddef>

using errno_t = int;

// Buffer sizes for the parts, terminating NUL included. A Linux folder may
// be far longer than 255 characters, so the folder part holds a whole path.
inline constexpr std::size_t _MAX_DRIVE = 3;
inline constexpr std::size_t _MAX_DIR = 4096;
inline constexpr std::size_t _MAX_FNAME = 256;
inline constexpr std::size_t _MAX_EXT = 256;

// drive: always "". dir: everything up to and including the last "/".
// fname: the rest up to its last ".". ext: from that "." on (with the dot),
// or "". Any output may be NULL; each is cut to its _MAX_ size. A NULL path
// counts as "".
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Joins drive (as given), dir (a "/" added when it lacks one), fname and ext
// (a "." added when it lacks one) into path. NULL parts count as "".
// Returns 0; EINVAL for a NULL path or size 0; ERANGE, with path set to "",
// when the result needs more than size bytes.
errno_t _makepath_s(char* path, std::size_t size, const char* drive, const char* dir,
                    const char* fname, const char* ext);
