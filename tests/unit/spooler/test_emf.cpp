/*
 * Builds a tiny but complete metafile in memory: a header with an optional description, one pixel
 * record that carries the tag, and the end record. Different tags give pages of equal size and
 * different bytes.
 */
#include "tests/unit/spooler/test_emf.h"

#include <cstdint>
#include <cstring>

namespace orvella::test {
namespace {

// Copying the bytes avoids an unaligned write; the value lands in the machine's own byte order.
void Put(std::string& s, size_t at, std::uint32_t v) {
    std::memcpy(&s[at], &v, 4);
}

} // namespace

std::string MakeEmf(unsigned tag, unsigned extraBytes) {
    // Rounds up to whole four-byte units: 5 becomes 8 / 4 * 4 = 8, and 0 stays 0.
    const unsigned description = (extraBytes + 3) / 4 * 4;
    const unsigned header = 88 + description;
    std::string emf(header + 20 + 20, '\0');
    Put(emf, 0, 1);           // EMR_HEADER
    Put(emf, 4, header);      // its size
    Put(emf, 24, 21000);      // rclFrame right, 0.01 mm
    Put(emf, 28, 29700);      // rclFrame bottom
    Put(emf, 40, 0x464D4520); // " EMF"
    Put(emf, 44, 0x10000);    // nVersion
    Put(emf, 48, static_cast<std::uint32_t>(emf.size()));
    Put(emf, 52, 3);                    // nRecords
    // The count is in two-byte characters, hence half the bytes.
    Put(emf, 60, description / 2);      // nDescription (characters)
    Put(emf, 64, description ? 88 : 0); // offDescription
    Put(emf, 72, 2480);                 // szlDevice
    Put(emf, 76, 3508);
    Put(emf, 80, 210); // szlMillimeters
    Put(emf, 84, 297);
    for (unsigned i = 0; i < description; ++i)
        emf[88 + i] = static_cast<char>('a' + i % 26);
    Put(emf, header, 15); // EMR_SETPIXELV
    Put(emf, header + 4, 20);
    Put(emf, header + 16, tag);
    Put(emf, header + 20, 14); // EMR_EOF
    Put(emf, header + 24, 20);
    Put(emf, header + 36, 20);
    return emf;
}

} // namespace orvella::test
