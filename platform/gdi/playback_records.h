// The handlers of metafile records: one table of record type, minimum size
// and handler.
#pragma once

#include "platform/gdi/emf_decoder.h"

namespace orvella::gdi {

enum class PlayResult {
    Done,
    Failed, // the call failed; playback goes on
    Bad,    // the record is malformed; playback of the page ends
};

struct PlayTarget {
    HDC hdc;
    HGDIOBJ* handles;
    UINT count;
};

PlayResult PlayRecord(const PlayTarget& target, const emf::Record& record);

} // namespace orvella::gdi
