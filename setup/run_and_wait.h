// Running a program to its end.
#pragma once

#include <string>

namespace orvella::setup {

// Starts program (a path; quoted in the command line, so a folder with
// blanks names no other program), waits for it without a time limit and
// returns its exit code; -1 when it cannot be started.
int RunAndWait(const std::string& program);

} // namespace orvella::setup
