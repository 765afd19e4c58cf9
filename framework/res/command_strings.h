// A command's string holds its status-bar prompt, a line break and its
// tooltip, under the command's id.
#pragma once

#include "platform/base/wintypes.h"

#include <string>

std::string CommandPrompt(UINT id);
// Empty when the string has no second line.
std::string CommandTooltip(UINT id);
// The status bar's text while nothing is highlighted ("Ready").
std::string IdleMessage();
