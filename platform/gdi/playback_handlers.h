// Record handlers, grouped by family; playback_records.cpp holds the table.
#pragma once

#include "platform/gdi/playback_records.h"

namespace orvella::gdi::play {

using Handler = PlayResult (*)(const PlayTarget&, const emf::Record&);

// Turns the outcome of a drawing call into a record result. It never gives Bad, which is kept for
// malformed records: Play stops at Bad but carries on after Failed.
inline PlayResult Result(BOOL ok) {
    return ok ? PlayResult::Done : PlayResult::Failed;
}
// The object a record's handle index names: a stock object when the high
// bit is set, else an entry of the table.
HGDIOBJ ObjectAt(const PlayTarget& target, DWORD index);

// State, objects, paths and clipping.
PlayResult Nothing(const PlayTarget&, const emf::Record&);
PlayResult SetMode(const PlayTarget& t, const emf::Record& r);
PlayResult SetPairRecord(const PlayTarget& t, const emf::Record& r);
PlayResult ScaleExtent(const PlayTarget& t, const emf::Record& r);
PlayResult SaveRestore(const PlayTarget& t, const emf::Record& r);
PlayResult WorldTransform(const PlayTarget& t, const emf::Record& r);
PlayResult MiterLimit(const PlayTarget& t, const emf::Record& r);
PlayResult SelectDelete(const PlayTarget& t, const emf::Record& r);
PlayResult CreatePenRecord(const PlayTarget& t, const emf::Record& r);
PlayResult CreateExtPenRecord(const PlayTarget& t, const emf::Record& r);
PlayResult CreateBrushRecord(const PlayTarget& t, const emf::Record& r);
PlayResult CreatePatternBrushRecord(const PlayTarget& t, const emf::Record& r);
PlayResult CreateFontRecord(const PlayTarget& t, const emf::Record& r);
PlayResult CreatePaletteRecord(const PlayTarget& t, const emf::Record& r);
PlayResult PathRecord(const PlayTarget& t, const emf::Record& r);
PlayResult ClipRect(const PlayTarget& t, const emf::Record& r);
PlayResult ClipRegionRecord(const PlayTarget& t, const emf::Record& r);
PlayResult ClipPath(const PlayTarget& t, const emf::Record& r);

// Lines and shapes.
PlayResult Points32(const PlayTarget& t, const emf::Record& r);
PlayResult Points16(const PlayTarget& t, const emf::Record& r);
PlayResult PolyPoly32(const PlayTarget& t, const emf::Record& r);
PlayResult PolyPoly16(const PlayTarget& t, const emf::Record& r);
PlayResult PolyDraw32(const PlayTarget& t, const emf::Record& r);
PlayResult PolyDraw16(const PlayTarget& t, const emf::Record& r);
PlayResult BoxShape(const PlayTarget& t, const emf::Record& r);
PlayResult RoundRectRecord(const PlayTarget& t, const emf::Record& r);
PlayResult ArcShape(const PlayTarget& t, const emf::Record& r);
PlayResult AngleArcRecord(const PlayTarget& t, const emf::Record& r);
PlayResult PixelRecord(const PlayTarget& t, const emf::Record& r);

// Regions, bitmaps, text and gradients.
PlayResult RegionPaint(const PlayTarget& t, const emf::Record& r);
// Serves plain, stretched, alpha-blended and colour-keyed blits, told apart by the record type.
// The last two fail without a source bitmap.
PlayResult BitBltRecord(const PlayTarget& t, const emf::Record& r);
// Draws without the mask if it is absent or cannot be decoded, and refuses a destination side that
// is not positive or is over 32768.
PlayResult MaskBltRecord(const PlayTarget& t, const emf::Record& r);
// A source bitmap is required only if the raster operation uses one.
PlayResult StretchDibRecord(const PlayTarget& t, const emf::Record& r);
// Needs a readable bitmap header whatever the record says, and refuses negative source sizes.
PlayResult SetDibRecord(const PlayTarget& t, const emf::Record& r);
// Unlike MaskBltRecord, fails if a mask is named but cannot be decoded. Once the bitmaps are read
// the result is Done, even if no source pixel falls inside the picture.
PlayResult PlgBltRecord(const PlayTarget& t, const emf::Record& r);
PlayResult FloodFillRecord(const PlayTarget& t, const emf::Record& r);
PlayResult TextRecord(const PlayTarget& t, const emf::Record& r);
PlayResult SmallTextRecord(const PlayTarget& t, const emf::Record& r);
PlayResult PolyTextRecord(const PlayTarget& t, const emf::Record& r);
// Returns Bad if the counts are too large or the arrays do not fit in the record.
PlayResult GradientRecord(const PlayTarget& t, const emf::Record& r);

} // namespace orvella::gdi::play
