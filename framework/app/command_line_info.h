// What the command line asks for: a new, empty document or one file to open.
#pragma once

#include <string>

struct CCommandLineInfo {
    enum ShellCommand { FileNew, FileOpen };
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
};
