// The diagnostic log, switched by [debug] outlog in config.ini beside the program.
#pragma once

#include <string>

// printf-style; writes nothing while the switch is off. Never fails visibly.
void WriteDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the log goes; deleted at each start so a start begins a new log.
std::string GetDebugLogPath();
void DeleteDebugLog();

// Position lines "%s:%d\n", with the source file's path and line.
#define LOG_POSITION() WriteDebugLog("%s:%d\n", __FILE__, __LINE__)
