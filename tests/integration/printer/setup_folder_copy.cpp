/*
 * Gives each printer test a disposable installation and runs its programs as child processes.
 * Constructing SetupFolderCopy points TMP into the fresh root and copies the listed files from the
 * build's program folder. A test may then edit or remove files, and has to do so before it runs
 * setup. A run comes back as exit code and standard error, in which BoxLines finds message boxes
 * by caption.
 */
#include "tests/integration/printer/setup_folder_copy.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvella::test {
namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"setup",        "Cobbet.exe", "Skelmer.exe",  "gannox.dll",
                              "Tollvane.hlp", "UNIRES.DLL", "STDNAMES.GPD", "orvella-print",
                              "config.ini",   "winnt",      "win2k",        "winxp"};

ProgramRun Run(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env) {
    ChildProcess child(program, args, env);
    // A program that could not be started gives exit code -1, which the callers' comparisons with
    // 0, 1 or 2 all reject.
    ProgramRun run{child.started() ? child.Wait() : -1, {}};
    run.stderrText = ReadFile(child.stderrPath());
    return run;
}

} // namespace

PrivateTempFolder::PrivateTempFolder(const std::string& folder) {
    fs::create_directories(folder);
    if (const char* previous = std::getenv("TMP")) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    setenv("TMP", folder.c_str(), 1);
}

// An unset TMP is unset again rather than left empty, since getenv tells the two apart.
PrivateTempFolder::~PrivateTempFolder() {
    if (m_hadPrevious)
        setenv("TMP", m_previous.c_str(), 1);
    else
        unsetenv("TMP");
}

SetupFolderCopy::SetupFolderCopy() : m_temp(m_root / "tmp"), m_folder(m_root / "program/") {
    fs::create_directories(m_folder);
    for (const char* file : kFiles)
        fs::copy(std::string(ORVELLA_PROGRAM_DIR) + "/" + file, m_folder + file,
                 fs::copy_options::recursive);
}

void SetupFolderCopy::WriteConfig(const std::string& text) const {
    WriteFile(m_folder + "config.ini", text);
}

void SetupFolderCopy::Remove(const std::string& file) const {
    fs::remove(m_folder + file);
}

ProgramRun SetupFolderCopy::RunSetup(const std::vector<std::string>& env) const {
    return Run(m_folder + "setup", {}, env);
}

ProgramRun SetupFolderCopy::RunPrint(const std::vector<std::string>& args) const {
    return Run(m_folder + "orvella-print", args, {});
}

std::vector<std::string> BoxLines(const std::string& stderrText, const std::string& caption) {
    std::vector<std::string> lines;
    std::istringstream in(stderrText);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(caption + ": ", 0) == 0)
            lines.push_back(line);
    return lines;
}

} // namespace orvella::test
