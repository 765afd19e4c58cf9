// What a record does to a context: the records that only change its state,
// and among them those that move the mapping or the clip.
#pragma once

#include "platform/gdi/emf_records.h"

namespace orvella::gdi {

// Map mode, window and viewport, world transform.
bool IsMappingRecord(DWORD type);
bool IsClipRecord(DWORD type);
// Mapping, clip, saved states, objects and palettes, attributes and the
// current position: after these nothing has been drawn.
bool IsStateRecord(DWORD type);

} // namespace orvella::gdi
