// Where option.ini and the work folder lie, chosen once at start-up.
#pragma once

#include <climits>
#include <string>

// Full path of option.ini; set once by the application's constructor. Sized
// for any Linux path: a program folder may lie deeper than MAX_PATH, and a
// cut path would put the settings into another file.
extern char g_szOptionIniPath[PATH_MAX];

// "IsAutoSave" of option.ini: another program drives the viewer and no one
// is there to answer a box or a dialog.
bool IsAutoSaveMode();

struct SettingsLocation {
    std::string optionIniPath;
    std::string workFolder;
};

// option.ini and work/ beside the program when the program folder takes the
// settings file; else both in the Personal folder's "Orvella_work", seeded
// with the program folder's option.ini unless one is there already.
SettingsLocation LocateSettingsFile(const std::string& programFolder);
