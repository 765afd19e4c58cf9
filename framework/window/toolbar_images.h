// The button images of a toolbar resource, by command id.
#pragma once

#include "platform/base/wintypes.h"

#include <QPixmap>
#include <unordered_map>

// Empty when the toolbar does not exist; a button whose image is missing
// or not of the toolbar's size has none.
std::unordered_map<UINT, QPixmap> LoadToolbarImages(UINT toolbarId);
