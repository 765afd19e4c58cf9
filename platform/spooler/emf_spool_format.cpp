/*
 * Builds and reads EMF spool files in memory, with no file access of its own. A writer puts the
 * header first and then records, each an 8-byte head followed by its data; a reader gets views
 * from ReadSpoolRecords, which DevModeFromRecord can turn back into a device mode. The wide and
 * narrow device mode conversions mirror each other and share the offsets defined below, so a
 * change to one has to be matched in the other. Malformed input gives an empty result, 0 or false.
 */
#include "platform/spooler/emf_spool_format.h"

#include "platform/gdi/devmode.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace orvella::spool {
namespace {

constexpr std::size_t kHeaderBytes = 16;
constexpr DWORD kEmrHeader = 1;
constexpr DWORD kEmfSignature = 0x464D4520; // " EMF"
constexpr std::size_t kMinEmfHeader = 88;
// DEVMODEA and DEVMODEW differ only in their two names.
constexpr std::size_t kNameChars = 32;
constexpr std::size_t kAFormName = offsetof(DEVMODEA, dmFormName);
constexpr std::size_t kAAfterForm = kAFormName + kNameChars;
// The fields between the two names are copied as one block. In DEVMODEA it runs from 32 to 70, so
// the wide form name starts at 64 + 38 = 102.
constexpr std::size_t kWFormName = kNameChars * 2 + (kAFormName - kNameChars);
// dmSize comes after two WORDs behind the device name, here at 68, and dmDriverExtra follows it at
// 70.
constexpr std::size_t kWSizeField = kNameChars * 2 + 4;
// The parts add up as 102 + 64 + the 54 bytes behind the narrow form name = 220.
static_assert(kWFormName + kNameChars * 2 + (sizeof(DEVMODEA) - kAAfterForm) == kWideDevModeBytes);

// Shifting puts the lowest byte first whatever the host's byte order: 0x00010000 becomes 00 00 01
// 00.
void PutDword(std::string& out, DWORD v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Uses memcpy because data sizes are not rounded, so a record can start at an unaligned address.
// The caller has to make sure four bytes are there.
DWORD GetDword(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// UTF-16LE with a terminating zero.
std::string Wide(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::string out;
    for (QChar c : s) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    out.append(2, '\0');
    return out;
}

// A name field of 32 characters, wide or narrow.
void WidenName(const BYTE* narrow, BYTE* wide) {
    // A name that fills its whole field has no terminating zero, so the search for one stops at 32
    // bytes.
    std::string text(reinterpret_cast<const char*>(narrow),
                     strnlen(reinterpret_cast<const char*>(narrow), kNameChars));
    std::string w = Wide(text);
    std::memset(wide, 0, kNameChars * 2);
    // At most 62 of the 64 bytes are copied, so the last wide character stays zero even for a name
    // of 32 characters.
    std::memcpy(wide, w.data(), std::min(w.size(), kNameChars * 2 - 2));
}

void NarrowName(const BYTE* wide, BYTE* narrow) {
    char16_t buffer[kNameChars];
    std::memcpy(buffer, wide, sizeof buffer);
    qsizetype n = 0;
    while (n < static_cast<qsizetype>(kNameChars) && buffer[n])
        ++n;
    QByteArray utf8 = QString(reinterpret_cast<const QChar*>(buffer), n).toUtf8();
    std::memset(narrow, 0, kNameChars);
    // The limit is in bytes, not characters, since one character can take several in UTF-8. The
    // 32nd byte keeps the zero from memset.
    std::memcpy(narrow, utf8.constData(), std::min<std::size_t>(utf8.size(), kNameChars - 1));
}

} // namespace

std::string SpoolFileHeader(const std::string& documentName, const std::string& outputName) {
    std::string document = Wide(documentName);
    // An empty output name is left out together with its terminating zero; the emptiness of this
    // string is what sets its offset to 0 below.
    std::string output = outputName.empty() ? std::string() : Wide(outputName);
    std::string header;
    std::size_t size = kHeaderBytes + document.size() + output.size();
    // Document "Test" and output "LPT1:" take 10 and 12 bytes: the output name lies at 26, and 16
    // + 10 + 12 = 38 is rounded up to 40.
    size = (size + 3) / 4 * 4;
    PutDword(header, kEmfSpoolVersion);
    PutDword(header, static_cast<DWORD>(size));
    PutDword(header, static_cast<DWORD>(kHeaderBytes));
    PutDword(header, output.empty() ? 0 : static_cast<DWORD>(kHeaderBytes + document.size()));
    header += document;
    header += output;
    header.resize(size, '\0');
    return header;
}

std::string SpoolRecordHead(DWORD type, std::size_t size) {
    std::string head;
    PutDword(head, type);
    PutDword(head, static_cast<DWORD>(size));
    return head;
}

std::string SpoolRecord(DWORD type, const void* data, std::size_t size) {
    std::string record = SpoolRecordHead(type, size);
    record.append(static_cast<const char*>(data), size);
    return record;
}

std::string MetafileExtRecord(std::uint64_t backOffset) {
    BYTE data[8];
    std::memcpy(data, &backOffset, sizeof data);
    return SpoolRecord(EMRI_METAFILE_EXT, data, sizeof data);
}

std::string WideDevMode(const std::vector<BYTE>& devMode) {
    if (devMode.size() < sizeof(DEVMODEA))
        return {};
    const BYTE* a = devMode.data();
    // The private bytes are counted from the vector's length, not from dmDriverExtra, which is
    // copied unchanged.
    std::vector<BYTE> w(kWideDevModeBytes + devMode.size() - sizeof(DEVMODEA), 0);
    WidenName(a, w.data());
    std::memcpy(w.data() + kNameChars * 2, a + kNameChars, kAFormName - kNameChars);
    WidenName(a + kAFormName, w.data() + kWFormName);
    std::memcpy(w.data() + kWFormName + kNameChars * 2, a + kAAfterForm,
                sizeof(DEVMODEA) - kAAfterForm);
    // dmSize came over with the block above and still holds the narrow form's value;
    // DevModeFromRecord accepts a record only with the wide size here.
    const WORD wideSize = kWideDevModeBytes;
    std::memcpy(w.data() + kWSizeField, &wideSize, sizeof wideSize);
    std::memcpy(w.data() + kWideDevModeBytes, a + sizeof(DEVMODEA),
                devMode.size() - sizeof(DEVMODEA));
    return std::string(w.begin(), w.end());
}

std::string DevModeRecord(const std::vector<BYTE>& devMode) {
    std::string wide = WideDevMode(devMode);
    return wide.empty() ? wide : SpoolRecord(EMRI_DEVMODE, wide.data(), wide.size());
}

std::string WideText(const std::string& text) {
    return Wide(text);
}

std::string SpoolDocumentName(const BYTE* bytes, std::size_t size) {
    if (size < kHeaderBytes || GetDword(bytes) != kEmfSpoolVersion)
        return {};
    // The name has to end inside the header, and the header may claim more bytes than were given,
    // so the smaller limit holds.
    std::size_t end = std::min<std::size_t>(GetDword(bytes + 4), size);
    std::size_t at = GetDword(bytes + 8);
    // This also catches offset 0, which would otherwise read the header's own numbers as text.
    if (at < kHeaderBytes)
        return {};
    QString name;
    for (; at + 2 <= end; at += 2) {
        char16_t c = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (c == 0)
            break;
        name += QChar(c);
    }
    return name.toStdString();
}

bool ReadSpoolRecords(const BYTE* bytes, std::size_t size, std::vector<SpoolRecordView>& records) {
    records.clear();
    if (size < kHeaderBytes || GetDword(bytes) != kEmfSpoolVersion)
        return false;
    std::size_t offset = GetDword(bytes + 4);
    if (offset < kHeaderBytes || offset > size)
        return false;
    // The offset never passes size, here or after a step, so the unsigned subtraction cannot wrap.
    while (size - offset >= 8) {
        DWORD type = GetDword(bytes + offset);
        DWORD length = GetDword(bytes + offset + 4);
        // Comparing with what is left avoids adding to an untested length. With 60 bytes left, 52
        // is the longest data that fits behind the head.
        if (length == 0 || length > size - offset - 8)
            break;
        // The view points into the caller's bytes, which have to outlive the records.
        records.push_back({type, offset, bytes + offset + 8, length});
        offset += 8 + static_cast<std::size_t>(length);
    }
    return true;
}

std::vector<BYTE> DevModeFromRecord(const SpoolRecordView& record) {
    if (record.type != EMRI_DEVMODE || record.size < kWideDevModeBytes)
        return {};
    const BYTE* w = record.data;
    WORD wideSize, extra;
    std::memcpy(&wideSize, w + kWSizeField, sizeof wideSize);
    std::memcpy(&extra, w + kWSizeField + 2, sizeof extra);
    // The private bytes have to fit in the record as well; data beyond them is ignored.
    if (wideSize != kWideDevModeBytes || record.size < kWideDevModeBytes + extra)
        return {};
    std::vector<BYTE> a(sizeof(DEVMODEA) + extra, 0);
    NarrowName(w, a.data());
    std::memcpy(a.data() + kNameChars, w + kNameChars * 2, kAFormName - kNameChars);
    NarrowName(w + kWFormName, a.data() + kAFormName);
    std::memcpy(a.data() + kAAfterForm, w + kWFormName + kNameChars * 2,
                sizeof(DEVMODEA) - kAAfterForm);
    // The field was just copied as 220 and has to give the narrow size again.
    const WORD narrowSize = sizeof(DEVMODEA);
    std::memcpy(a.data() + offsetof(DEVMODEA, dmSize), &narrowSize, sizeof narrowSize);
    std::memcpy(a.data() + sizeof(DEVMODEA), w + kWideDevModeBytes, extra);
    return a;
}

std::size_t EmfSize(const BYTE* bytes, std::size_t size) {
    // The 88 bytes cover the fields read below at 4, 40 and 48. Bytes behind the metafile are
    // allowed, so the result can be smaller than size.
    if (size < kMinEmfHeader || GetDword(bytes) != kEmrHeader)
        return 0;
    DWORD headerSize = GetDword(bytes + 4);
    DWORD total = GetDword(bytes + 48);
    if (GetDword(bytes + 40) != kEmfSignature || headerSize < kMinEmfHeader || total < headerSize ||
        total > size)
        return 0;
    return total;
}

} // namespace orvella::spool
