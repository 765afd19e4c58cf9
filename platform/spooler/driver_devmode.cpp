/*
 * Reads and writes two settings in the private bytes behind the public device mode, once the
 * buffer is known to have this driver's layout.
 */
#include "platform/spooler/driver_devmode.h"

#include <cstring>

namespace orvella::spool {
namespace {

bool HasDriverPart(const std::vector<BYTE>& devMode) {
    // The buffer must be exactly 156 + 708 = 864 bytes and declare the same sizes. ReadDword and
    // WriteDword check no bounds themselves and rely on this.
    if (devMode.size() != sizeof(DEVMODEA) + kDriverExtraBytes)
        return false;
    DEVMODEA dm;
    std::memcpy(&dm, devMode.data(), sizeof dm);
    return dm.dmSize == sizeof(DEVMODEA) && dm.dmDriverExtra == kDriverExtraBytes;
}

DWORD ReadDword(const std::vector<BYTE>& devMode, std::size_t privateOffset) {
    DWORD v;
    std::memcpy(&v, devMode.data() + sizeof(DEVMODEA) + privateOffset, sizeof v);
    return v;
}

void WriteDword(std::vector<BYTE>& devMode, std::size_t privateOffset, DWORD v) {
    std::memcpy(devMode.data() + sizeof(DEVMODEA) + privateOffset, &v, sizeof v);
}

} // namespace

int PagesPerSheetCode(int pages) {
    // The code is the position in the table: 6 pages give 3, while 3 pages give -1.
    for (int code = 0; code < static_cast<int>(std::size(kPagesPerSheetCounts)); ++code)
        if (kPagesPerSheetCounts[code] == pages)
            return code;
    return -1;
}

DriverLayout ReadDriverLayout(const std::vector<BYTE>& devMode) {
    DriverLayout layout;
    if (!HasDriverPart(devMode))
        return layout;
    layout.reverse = ReadDword(devMode, kPageOrderOffset) == 1;
    DWORD code = ReadDword(devMode, kPagesPerSheetOffset);
    // A code outside the table falls back to 0, one page per sheet, so the result can index
    // kPagesPerSheetCounts.
    layout.pagesPerSheetCode = code < std::size(kPagesPerSheetCounts) ? static_cast<int>(code) : 0;
    return layout;
}

bool WriteDriverLayout(std::vector<BYTE>& devMode, const DriverLayout& layout) {
    if (!HasDriverPart(devMode))
        return false;
    WriteDword(devMode, kPageOrderOffset, layout.reverse ? 1 : 0);
    WriteDword(devMode, kPagesPerSheetOffset, static_cast<DWORD>(layout.pagesPerSheetCode));
    return true;
}

} // namespace orvella::spool
