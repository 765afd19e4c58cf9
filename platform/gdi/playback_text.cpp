// Records that draw text.
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/playback_handlers.h"
#include "platform/gdi/text.h"

#include <cstring>
#include <string>
#include <vector>

namespace orvella::gdi::play {

namespace {

// One string of a text record; its offsets count from the record's start.
PlayResult PlayText(const PlayTarget& t, const emf::Record& r, const EMRTEXT& e, bool wide) {
    // Limits the string to about a million characters before sizes are computed or buffers
    // allocated from the count.
    if (e.nChars > (1u << 20))
        return PlayResult::Bad;
    std::size_t charSize = wide ? 2 : 1;
    emf::Bytes chars = r.Slice(e.offString, e.nChars * charSize);
    // An empty slice for a non-empty string means the characters lie outside the record. Zero
    // characters are valid, since such a record can still fill its rectangle.
    if (e.nChars && chars.empty())
        return PlayResult::Bad;
    std::vector<INT> dx;
    bool pdy = (e.fOptions & ETO_PDY) != 0;
    // With ETO_PDY there are two values per character, so 5 characters need 10. Unreadable spacing
    // does not reject the record; the text is drawn with the font's own spacing.
    if (e.offDx && e.nChars && !r.Array(e.offDx, e.nChars * (pdy ? 2 : 1), dx))
        dx.clear();
    const RECT* rect = (e.fOptions & (ETO_OPAQUE | ETO_CLIPPED)) ? &e.rcl : nullptr;
    const INT* spacing = dx.empty() ? nullptr : dx.data();
    // ETO_PDY promises pairs in the spacing array, so it must go when no array is passed.
    UINT options = dx.empty() ? e.fOptions & ~ETO_PDY : e.fOptions;
    if (wide) {
        std::vector<WCHAR> text(e.nChars);
        // Copied because the string may start at an odd offset, where reading it as WCHAR in place
        // would be misaligned.
        if (e.nChars)
            std::memcpy(text.data(), chars.data(), chars.size());
        return Result(ExtTextOutW(t.hdc, e.ptlReference.x, e.ptlReference.y, options, rect,
                                  text.data(), e.nChars, spacing));
    }
    std::string text(reinterpret_cast<const char*>(chars.data()), chars.size());
    return Result(ExtTextOutA(t.hdc, e.ptlReference.x, e.ptlReference.y, options, rect, text.data(),
                              e.nChars, spacing));
}

} // namespace

// The ANSI and wide records share one layout, so one structure reads both and the type decides the
// character width.
PlayResult TextRecord(const PlayTarget& t, const emf::Record& r) {
    EMREXTTEXTOUTW rec;
    r.Fixed(rec);
    return PlayText(t, r, rec.emrtext, r.Type() == EMR_EXTTEXTOUTW);
}

PlayResult PolyTextRecord(const PlayTarget& t, const emf::Record& r) {
    EMRPOLYTEXTOUTW rec;
    r.Fixed(rec);
    std::vector<EMRTEXT> entries;
    // The sign is tested before the cast, as -1 would become an enormous count.
    if (rec.cStrings < 0 || !r.Array(sizeof rec, static_cast<std::size_t>(rec.cStrings), entries))
        return PlayResult::Bad;
    PlayResult result = PlayResult::Done;
    for (const EMRTEXT& e : entries) {
        PlayResult one = PlayText(t, r, e, r.Type() == EMR_POLYTEXTOUTW);
        // A malformed string stops the loop, though strings before it are already drawn. A failed
        // one is remembered while the rest are still played.
        if (one == PlayResult::Bad)
            return one;
        if (one == PlayResult::Failed)
            result = one;
    }
    return result;
}

PlayResult SmallTextRecord(const PlayTarget& t, const emf::Record& r) {
    EMRSMALLTEXTOUT rec;
    r.Fixed(rec);
    // Running offset of the next part: fixed part, optional rectangle, characters. With a 36-byte
    // fixed part the text starts at 52 when a rectangle is present, otherwise at 36.
    std::size_t at = sizeof rec;
    RECT clip{};
    const RECT* rect = nullptr;
    if (!(rec.fuOptions & ETO_NO_RECT)) {
        if (!r.Has(at, 1, sizeof(RECT)))
            return PlayResult::Bad;
        std::memcpy(&clip, r.Data() + at, sizeof clip);
        // The rectangle's bytes are skipped below even when the options make no use of it;
        // otherwise the text would be read from the wrong place.
        rect = (rec.fuOptions & (ETO_OPAQUE | ETO_CLIPPED)) ? &clip : nullptr;
        at += sizeof(RECT);
    }
    if (rec.cChars > (1u << 20))
        return PlayResult::Bad;
    // These two flags describe the record's layout and mean nothing to ExtTextOut, so they are
    // removed.
    UINT options = rec.fuOptions & ~(ETO_NO_RECT | ETO_SMALL_CHARS);
    // With this flag characters take one byte and go through the ANSI call; otherwise they are
    // WCHARs.
    if (rec.fuOptions & ETO_SMALL_CHARS) {
        emf::Bytes chars = r.Slice(at, rec.cChars);
        if (rec.cChars && chars.empty())
            return PlayResult::Bad;
        std::string text(reinterpret_cast<const char*>(chars.data()), chars.size());
        return Result(
            ExtTextOutA(t.hdc, rec.x, rec.y, options, rect, text.data(), rec.cChars, nullptr));
    }
    std::vector<WCHAR> text;
    if (!r.Array(at, rec.cChars, text))
        return PlayResult::Bad;
    return Result(
        ExtTextOutW(t.hdc, rec.x, rec.y, options, rect, text.data(), rec.cChars, nullptr));
}

} // namespace orvella::gdi::play
