// Everything of the drawing layer, for callers that use much of it.
#pragma once

#include "platform/gdi/bitblt.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/devmode.h"
#include "platform/gdi/dib_section.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/flood_fill.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/parallelogram_blit.h"
#include "platform/gdi/path.h"
#include "platform/gdi/playback.h"
#include "platform/gdi/recorder.h"
#include "platform/gdi/region.h"
#include "platform/gdi/state.h"
#include "platform/gdi/text.h"
