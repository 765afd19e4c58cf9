// A private copy of the program folder's installation files under a fresh
// ORVELLA_ROOT, so each test can change config.ini or take a file away,
// and setup run from it as the user would run it.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"

#include <string>
#include <vector>

namespace orvella::test {

// Points TMP at a folder of its own while it lives, for this process and the
// programs it starts: the viewer's intake clears the temporary folder's
// "*.emf" and "*.spl" files, which must never be the machine's own.
class PrivateTempFolder {
  public:
    explicit PrivateTempFolder(const std::string& folder);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

  private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

struct ProgramRun {
    int exitCode;
    std::string stderrText;
};

class SetupFolderCopy {
  public:
    SetupFolderCopy();

    // The folder with a trailing "/", as setup names it.
    const std::string& folder() const { return m_folder; }
    const TempRoot& root() const { return m_root; }
    void WriteConfig(const std::string& text) const;
    void Remove(const std::string& file) const;

    ProgramRun RunSetup(const std::vector<std::string>& env = {}) const;
    ProgramRun RunPrint(const std::vector<std::string>& args) const;

  private:
    TempRoot m_root;
    PrivateTempFolder m_temp;
    std::string m_folder;
};

// Lines of a run's standard error that are message boxes with this caption.
std::vector<std::string> BoxLines(const std::string& stderrText, const std::string& caption);

} // namespace orvella::test
