// Where setup takes everything from: the folder of the running program,
// with a trailing "/", and config.ini in it.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

namespace orvella::setup {

const std::string& SetupFolder();

// GetPrivateProfileStringA on config.ini in the setup folder.
DWORD ReadConfigValue(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);

} // namespace orvella::setup
