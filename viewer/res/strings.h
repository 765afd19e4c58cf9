// Ids of the viewer's strings.
#pragma once

inline constexpr unsigned IDR_MAINFRAME = 128;
inline constexpr unsigned IDS_APP_TITLE = 57344;
inline constexpr unsigned IDS_LOAD_BLANK_EMF_FAILED = 57647;

// Makes the viewer's own string table the program's resources.
void RegisterViewerStrings();
