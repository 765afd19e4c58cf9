/*
 * Builds the guide's path from the running program's own drive and folder, so the current
 * directory plays no part, and hands it to the shell.
 */
#include "viewer/frame/help_document.h"

#include "framework/window/window_styles.h"
#include "platform/kernel/module_path.h"
#include "platform/kernel/path_split.h"
#include "platform/shell/shell_execute.h"

#include <string>

void OnHelpDocument() {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string drive(_MAX_DRIVE, '\0');
    std::string dir(_MAX_DIR, '\0');
    _splitpath(program, drive.data(), dir.data(), nullptr, nullptr);
    std::string manual(MAX_PATH + _MAX_DIR, '\0');
    // A nonzero result means the path could not be built, and nothing is opened.
    if (_makepath_s(manual.data(), manual.size(), drive.c_str(), dir.c_str(), "WebMnual", ".htm"))
        return;
    ShellExecuteA(nullptr, "open", manual.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
