// The child processes an export waits for (converter, TIFF tool).
#pragma once

// Ends every child process a running export started, so its thread returns.
void TerminateExportChildren();
