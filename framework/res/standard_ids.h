// The framework's own command, string and window ids.
#pragma once

#include "platform/base/wintypes.h"

// Gives the framework's commands, strings and windows their fixed numbers, and packs two words
// into a message parameter. The toolbar and status bar commands have the same values as the
// windows they concern, 59392 and 59393, so each pair must change together.
inline constexpr UINT ID_SEPARATOR = 0;

inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;

inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;

inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

inline constexpr UINT AFX_IDW_TOOLBAR = 59392;
inline constexpr UINT AFX_IDW_STATUS_BAR = 59393;

inline constexpr UINT WM_COMMAND = 0x0111;

constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    // high is widened before the shift, which could overflow an int. Words 0xE101 and 1 give
    // 0x1E101.
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
