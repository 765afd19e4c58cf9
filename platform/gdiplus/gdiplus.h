// Everything of the 2-D graphics layer.
#pragma once

#include "platform/gdiplus/gdiplus_types.h"
#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/image.h"
#include "platform/gdiplus/startup.h"
#include "platform/gdiplus/text_objects.h"
