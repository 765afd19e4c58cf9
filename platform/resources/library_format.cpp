/*
 * Converts a string table to and from its file image. The parser checks the header and the exact
 * total size first, so the walk over entries and texts stays inside the image; StringTable::Assign
 * then has the last word on the entries. The encoder writes header, entries and texts in the order
 * the parser expects.
 */
#include "platform/resources/library_format.h"

#include <cstring>

namespace orvella {

namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kEntryBytes = 8;

// Built from single bytes, so neither the host's byte order nor the alignment of p matters: 01 02
// 00 00 gives 1 + 2 * 256 = 513.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void AppendU32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

} // namespace

bool ParseResourceLibrary(const std::uint8_t* data, std::size_t size, StringTable& table) {
    // Emptied first, so that a return before the final Assign leaves no old strings behind.
    table.Assign({});
    if (data == nullptr || size < kHeaderBytes ||
        std::memcmp(data, kResourceLibraryMagic, sizeof kResourceLibraryMagic) != 0 ||
        ReadU32(data + 4) != kResourceLibraryVersion)
        return false;
    const std::uint64_t count = ReadU32(data + 8);
    const std::uint64_t textBytes = ReadU32(data + 12);
    // 64-bit sums cannot overflow for 32-bit fields.
    if (kHeaderBytes + count * kEntryBytes + textBytes != size)
        return false;

    const std::uint8_t* entry = data + kHeaderBytes;
    const char* text = reinterpret_cast<const char*>(entry + count * kEntryBytes);
    std::uint64_t used = 0;
    std::vector<StringTable::Entry> entries;
    // The size check above bounds count to size / 8, so a false count cannot ask for a huge
    // reservation.
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i, entry += kEntryBytes) {
        const UINT id = ReadU32(entry);
        const std::uint64_t length = ReadU32(entry + 4);
        // used never exceeds textBytes, so the subtraction cannot wrap. With 10 text bytes and 6
        // used, a length of 5 is refused.
        if ((i > 0 && id <= entries.back().id) || length > textBytes - used)
            return false;
        entries.push_back({id, std::string(text + used, length)});
        used += length;
    }
    // Text that no entry claims is refused as well.
    return used == textBytes && table.Assign(std::move(entries));
}

std::string EncodeResourceLibrary(const StringTable& table) {
    std::uint64_t textBytes = 0;
    for (const auto& e : table.entries())
        textBytes += e.text.size();
    // This limit also ensures that the count and lengths cast below fit in 32 bits.
    if (kHeaderBytes + table.entries().size() * kEntryBytes + textBytes > kMaxResourceLibraryBytes)
        return {};
    std::string out(kResourceLibraryMagic, sizeof kResourceLibraryMagic);
    AppendU32(out, kResourceLibraryVersion);
    AppendU32(out, static_cast<std::uint32_t>(table.entries().size()));
    AppendU32(out, static_cast<std::uint32_t>(textBytes));
    for (const auto& e : table.entries()) {
        AppendU32(out, e.id);
        AppendU32(out, static_cast<std::uint32_t>(e.text.size()));
    }
    for (const auto& e : table.entries())
        out += e.text;
    return out;
}

} // namespace orvella
