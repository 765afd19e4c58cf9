// Ids of the viewer's strings, menus, toolbars, dialogs and controls.
#pragma once

inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDR_PAGE_CONTEXT = 132;
inline constexpr unsigned IDR_TOOLBAR_EXTRA = 138;

inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_GOTO_PAGE = 131;
inline constexpr unsigned IDD_OPTION_SETTINGS = 133;

inline constexpr unsigned IDC_GOTO_INFO = 1000;
inline constexpr unsigned IDC_GOTO_PAGE = 1002;
inline constexpr unsigned IDC_ABOUT_WEB = 1020;
inline constexpr unsigned IDC_ABOUT_MAIL = 1021;

inline constexpr unsigned IDS_PARSE_INT = 1051;
inline constexpr unsigned IDS_PAGE_OF = 32803;
inline constexpr unsigned IDS_SHEET_OF = 32804;
inline constexpr unsigned IDS_LANDSCAPE = 32814;
inline constexpr unsigned IDS_PORTRAIT = 32815;
inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_LOAD_BLANK_EMF_FAILED = 57647;
inline constexpr unsigned IDS_GOTO_PROMPT = 57655;
inline constexpr unsigned IDS_MILLIMETRES = 57656;
inline constexpr unsigned IDS_PAGES = 57657;
inline constexpr unsigned IDS_ANNOTATE_OPEN = 57666;

// Makes the viewer's own string table the program's resources.
void RegisterViewerStrings();

#include <string>

// A string of the current resources, or fallback when it is missing.
std::string LoadStringOr(unsigned id, const char* fallback);
