// The shadow file beside a job's spool file: what the job is and the
// device mode it was printed with. All numbers little-endian.
//
//   0   DWORD signature 0x5348444F ("OSHD")
//   4   DWORD header size, 64: the offset of the device mode
//   8   DWORD job id
//   12  DWORD status
//   16  DWORD pages
//   20  DWORD size of the spool file
//   24  SYSTEMTIME submitted (UTC)
//   40  DWORD offset of the printer name
//   44  DWORD offset of the document name
//   48  DWORD offset of the datatype
//   52  DWORD size of the device mode
//   56  8 bytes zero
//   64  the device mode in its wide form with the driver's bytes; its page
//       order falls on byte 360, its pages-per-sheet code on byte 364
//       the three names, UTF-16 with a terminating zero each
#pragma once

#include "platform/spooler/store_model.h"

#include <string>

namespace orvella::spool {

inline constexpr DWORD kShadowSignature = 0x5348444F;

std::string ShadowFileBytes(const JobRecord& job);

} // namespace orvella::spool
