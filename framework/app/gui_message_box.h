// Message boxes as Qt dialogs, for a process that has a display.
#pragma once

void InstallGuiMessageBox();
