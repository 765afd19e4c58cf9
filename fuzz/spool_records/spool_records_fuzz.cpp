// Any bytes as an EMF spool file: the records found lie inside the bytes,
// and a device mode taken from one is whole in its narrow form.
#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/emf_spool_format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void CheckDevMode(const orvella::spool::SpoolRecordView& record) {
    using namespace orvella::spool;
    std::vector<BYTE> devMode = DevModeFromRecord(record);
    if (devMode.empty())
        return;
    DEVMODEA dm;
    std::memcpy(&dm, devMode.data(), sizeof dm);
    if (dm.dmSize != sizeof(DEVMODEA) || devMode.size() != sizeof(DEVMODEA) + dm.dmDriverExtra)
        std::abort();
    ReadDriverLayout(devMode);
    if (WideDevMode(devMode).size() != kWideDevModeBytes + dm.dmDriverExtra)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvella::spool;
    // A copy of exactly the input's size, so reading past it is caught.
    std::vector<BYTE> bytes(data, data + size);
    const BYTE* begin = bytes.data();
    SpoolDocumentName(begin, size);
    if (EmfSize(begin, size) > size)
        std::abort();
    std::vector<SpoolRecordView> records;
    if (!ReadSpoolRecords(begin, size, records)) {
        if (!records.empty())
            std::abort();
        return 0;
    }
    for (const SpoolRecordView& r : records) {
        if (r.offset < 16 || r.data != begin + r.offset + 8 || r.size == 0 ||
            r.size > size - r.offset - 8)
            std::abort();
        CheckDevMode(r);
        if (r.type == EMRI_METAFILE_DATA && EmfSize(r.data, r.size) > r.size)
            std::abort();
    }
    return 0;
}
