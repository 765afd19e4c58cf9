// Where the Windows places the viewer knows live on this system.
// ORVELLA_ROOT, when set, moves all of them below one folder.
#pragma once

#include <string>

namespace orvella {

// Each returns a folder path without a trailing "/", creating nothing.
std::string SystemRootDir(); // Windows, system32, the spool folder, HKLM
std::string UserConfigDir(); // HKCU, WIN.INI
std::string UserStateDir();  // the diagnostic log
std::string DocumentsDir();  // the Personal folder
// TMP or TMPDIR when set; else a folder of the user's own (mode 0700,
// created), below ORVELLA_ROOT when that is set. "" when none can be made.
std::string TempDir();

// The session folder for named objects; created with mode 0700 on first use.
// Returns an empty string when it cannot be created or is not the user's own.
std::string SessionDir();

// Creates a folder and its parents (mode 0700 for the new ones when
// privateMode is set). Returns false when the folder is not there afterwards.
bool MakeDirectories(const std::string& path, bool privateMode = false);

} // namespace orvella
