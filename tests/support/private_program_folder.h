// The viewer keeps option.ini, config.ini and work/ beside its program. A
// test or benchmark program that holds the viewer's application object runs
// itself again from a private program folder, so that nothing is left
// beside the built program.
#pragma once

namespace orvella::test {

// In the first run: links (or copies) the running program into a fresh
// temporary folder, runs it there with the same arguments, removes the
// folder and returns the copy's exit code (a copy ended by a signal ends
// this process by the same signal). In the copy itself it returns -1 at
// once, and the caller goes on.
int RunFromPrivateProgramFolder(char** argv);

} // namespace orvella::test
