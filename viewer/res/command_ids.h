// The viewer's own command ids; the framework's (print, exit, about, the
// bars) are in framework/res/standard_ids.h.
#pragma once

#include "framework/res/standard_ids.h"

// Menus, keys, toolbar buttons and handlers meet through these numbers, and a command's prompt is
// stored under the same number. A new id must therefore avoid the string ids in strings.h, such as
// 32803 and 32814.
inline constexpr UINT ID_GOTO_PAGE = 32771;
inline constexpr UINT ID_FIRST_PAGE = 32772;
inline constexpr UINT ID_PREVIOUS_PAGE = 32773;
inline constexpr UINT ID_NEXT_PAGE = 32774;
inline constexpr UINT ID_LAST_PAGE = 32775;
inline constexpr UINT ID_ZOOM_OUT = 32776;
inline constexpr UINT ID_ZOOM_NORMAL = 32777;
inline constexpr UINT ID_ZOOM_IN = 32778;
// These ids do not follow the page counts: 6 comes before 1, and 16 skips a number. The count
// cannot be worked out from the id.
inline constexpr UINT ID_PRINT_6_UP = 32779;
inline constexpr UINT ID_PRINT_1_UP = 32780;
inline constexpr UINT ID_PRINT_2_UP = 32781;
inline constexpr UINT ID_PRINT_4_UP = 32782;
inline constexpr UINT ID_PRINT_8_UP = 32783;
inline constexpr UINT ID_PRINT_16_UP = 32785;
inline constexpr UINT ID_FILE_SAVE_AS_IMAGE = 32787;
inline constexpr UINT ID_PAGE_ORDERING = 32788;
inline constexpr UINT ID_PAGE_REPEAT = 32789;
inline constexpr UINT ID_DELETE_PAGE = 32790;
inline constexpr UINT ID_INSERT_BLANK_BEFORE = 32791;
inline constexpr UINT ID_INSERT_BLANK_AFTER = 32792;
inline constexpr UINT ID_COPY_PAGE = 32793;
inline constexpr UINT ID_VIEW_OPTIONS = 32794;
inline constexpr UINT ID_HELP_DOCUMENT = 32801;
