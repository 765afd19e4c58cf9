// The program's own folder: where config.ini, blank.emf, the language
// library, the converter and (when writable) option.ini and work/ live.
#pragma once

#include <string>

// Drive and directory of the running program, ending in "/".
std::string GetProgramFolder();

// A file beside the program.
std::string GetModuleRelativePath(const char* fileName);
