// The resource library file: a string table as data, read without running
// anything. All integers are unsigned 32-bit little-endian.
//
//   offset     size     field
//   0          4        magic "ORVR"
//   4          4        version, 1
//   8          4        string count N
//   12         4        text size T in bytes
//   16         8 * N    entries in strictly ascending id order: id, length
//   16 + 8N    T        the texts, back to back in entry order
//
// The file is exactly 16 + 8N + T bytes long, and T is the sum of the
// lengths. Every text is non-empty UTF-8 without NUL bytes and without a
// terminator of its own.
#pragma once

#include "platform/resources/string_table.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvella {

inline constexpr char kResourceLibraryMagic[4] = {'O', 'R', 'V', 'R'};
inline constexpr std::uint32_t kResourceLibraryVersion = 1;
// Larger files are refused before they are read: a language library holds
// a few kilobytes.
inline constexpr std::size_t kMaxResourceLibraryBytes = 16u << 20;

// Reads a library image into table. False, leaving table empty, when any
// field disagrees with the bytes there.
bool ParseResourceLibrary(const std::uint8_t* data, std::size_t size, StringTable& table);

// The library image holding table, or an empty string when it would be
// larger than kMaxResourceLibraryBytes.
std::string EncodeResourceLibrary(const StringTable& table);

} // namespace orvella
