#include "platform/spooler/shadow_file.h"

#include "platform/spooler/driver_devmode.h"
#include "platform/spooler/emf_spool_format.h"
#include "platform/spooler/system_time.h"

#include <cstring>

namespace orvella::spool {
namespace {

constexpr std::size_t kShadowHeader = 64;
static_assert(kShadowHeader + kWideDevModeBytes + kPageOrderOffset == 360);
static_assert(kShadowHeader + kWideDevModeBytes + kPagesPerSheetOffset == 364);

void SetDword(std::string& bytes, std::size_t at, DWORD v) {
    std::memcpy(&bytes[at], &v, 4);
}

} // namespace

std::string ShadowFileBytes(const JobRecord& job) {
    std::string out(kShadowHeader, '\0');
    std::string devMode = WideDevMode(job.devMode);
    SetDword(out, 0, kShadowSignature);
    SetDword(out, 4, kShadowHeader);
    SetDword(out, 8, job.id);
    SetDword(out, 12, job.status);
    SetDword(out, 16, job.pages);
    SetDword(out, 20, job.size);
    SYSTEMTIME submitted = ToSystemTime(job.submittedMs);
    std::memcpy(&out[24], &submitted, sizeof submitted);
    SetDword(out, 52, static_cast<DWORD>(devMode.size()));
    out += devMode;
    const std::string* names[] = {&job.printer, &job.document, &job.datatype};
    for (int i = 0; i < 3; ++i) {
        SetDword(out, 40 + 4 * i, static_cast<DWORD>(out.size()));
        out += WideText(*names[i]);
    }
    return out;
}

} // namespace orvella::spool
