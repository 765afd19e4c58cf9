/*
 * Splits a command's string at its first line break: "Open a file\nOpen" gives the prompt "Open a
 * file" and the tooltip "Open".
 */
#include "framework/res/command_strings.h"

#include "framework/res/standard_ids.h"
#include "platform/resources/resources.h"

std::string CommandPrompt(UINT id) {
    std::string text = orvella::LoadResourceString(id);
    // Without a break, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

std::string CommandTooltip(UINT id) {
    std::string text = orvella::LoadResourceString(id);
    size_t lineBreak = text.find('\n');
    return lineBreak == std::string::npos ? std::string() : text.substr(lineBreak + 1);
}

std::string IdleMessage() {
    std::string text = orvella::LoadResourceString(AFX_IDS_IDLEMESSAGE);
    return text.empty() ? "Ready" : text;
}
