// The viewer copied into a private program folder under a fresh
// ORVELLA_ROOT, started as a child process the way the port or a user would.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/temp_root.h"

#include <memory>
#include <string>
#include <vector>

namespace orvella::test {

class ViewerInstall {
  public:
    ViewerInstall();

    const std::string& programFolder() const { return m_programFolder; }
    std::string logPath() const { return m_root / "state/Orvella.log"; }
    std::string ReadLog() const { return ReadFile(logPath()); }
    const TempRoot& root() const { return m_root; }

    // Writes config.ini's log switch; no call leaves config.ini missing.
    void SetLogSwitch(const std::string& value) const;
    // An EMF named on the command line keeps a first copy running.
    std::string MakeDocument() const;

    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args = {},
                                        const std::vector<std::string>& env = {}) const;

    // Makes the program folder read-only for the viewer. As root, which
    // writes anywhere, the viewer then runs as the unprivileged user nobody.
    void MakeProgramFolderReadOnly();

  private:
    bool m_unprivileged = false;

    TempRoot m_root;
    std::string m_programFolder;
};

} // namespace orvella::test
