// Fresh temporary file names, as the C runtime's _tempnam gives them.
#pragma once

// A name of the form folder + "/" + prefix + six characters that no file had
// a moment ago. The folder is the one TMP names when that is a folder, else
// dir when that is one, else orvella::TempDir(). The file is created empty
// and for the user alone, so the name stays reserved until the caller
// removes it; names that callers derive from it by adding an extension are
// then theirs as well. Returns memory to free(), or NULL with the last error
// set (ERROR_DIRECTORY when no folder can be used).
char* _tempnam(const char* dir, const char* prefix);
