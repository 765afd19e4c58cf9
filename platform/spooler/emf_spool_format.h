// The EMF spool file as Windows writes it. All numbers little-endian.
//
//   header:  DWORD version 0x00010000, DWORD header size (the offset of the
//            first record), DWORD offset of the document name, DWORD offset
//            of the output device name (0 when none); the two names as
//            UTF-16 with a terminating zero; zeros up to a multiple of 4.
//   records: DWORD type, DWORD size of the data that follows, the data.
//            Per page an EMRI_METAFILE_DATA record holding the page's EMF and
//            an EMRI_METAFILE_EXT record whose 64-bit data is the distance
//            back from its own start to the start of that page's record;
//            EMRI_DEVMODE holds the job's device mode in its wide form
//            (DEVMODEW, 220 bytes) with the driver's private bytes.
#pragma once

#include "platform/base/wintypes.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr DWORD EMRI_METAFILE = 1;
inline constexpr DWORD EMRI_DEVMODE = 3;
inline constexpr DWORD EMRI_METAFILE_DATA = 12;
inline constexpr DWORD EMRI_METAFILE_EXT = 13;
inline constexpr DWORD EMRI_BW_METAFILE_EXT = 14;

namespace orvella::spool {

inline constexpr DWORD kEmfSpoolVersion = 0x00010000;
inline constexpr std::size_t kWideDevModeBytes = 220;

std::string SpoolFileHeader(const std::string& documentName, const std::string& outputName);
// The 8-byte head of a record with size bytes of data.
std::string SpoolRecordHead(DWORD type, std::size_t size);
// The head followed by the data.
std::string SpoolRecord(DWORD type, const void* data, std::size_t size);
std::string MetafileExtRecord(std::uint64_t backOffset);
// A DEVMODEA with its private bytes in the wide form (DEVMODEW); empty for
// anything shorter than 156 bytes.
std::string WideDevMode(const std::vector<BYTE>& devMode);
std::string DevModeRecord(const std::vector<BYTE>& devMode);

// Text as UTF-16 with a terminating zero, as the spooler's files hold it.
std::string WideText(const std::string& text);

// The document name of an EMF spool file's header; "" when there is none.
std::string SpoolDocumentName(const BYTE* bytes, std::size_t size);

// A record of a spool file as it lies in memory.
struct SpoolRecordView {
    DWORD type;
    std::size_t offset; // of the record's head
    const BYTE* data;
    DWORD size;
};

// The records of an EMF spool file from its header on, up to the first one
// that does not fit in the bytes given (a file cut off while written) or
// has size 0. False when the header is not that of an EMF spool file.
bool ReadSpoolRecords(const BYTE* bytes, std::size_t size, std::vector<SpoolRecordView>& records);

// A wide device mode back into DEVMODEA form with its private bytes; empty
// when the record is not one.
std::vector<BYTE> DevModeFromRecord(const SpoolRecordView& record);

// An enhanced metafile's size from its header: nBytes when the bytes start
// with an EMR_HEADER record carrying the " EMF" signature and hold nBytes;
// 0 otherwise.
std::size_t EmfSize(const BYTE* bytes, std::size_t size);

} // namespace orvella::spool
