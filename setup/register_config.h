// Recording where the viewer's settings file lives.
#pragma once

#include "platform/base/wintypes.h"

namespace orvella::setup {

inline constexpr char kConfigKey[] = "SOFTWARE\\zandor\\marrowin";

// "ConfigFile" under kConfigKey of root (the key created when it cannot be
// opened) becomes the setup folder's option.ini; nothing when neither works.
void RegisterConfigFile(HKEY root);

} // namespace orvella::setup
