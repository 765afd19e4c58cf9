/*
 * Builds a throwaway installation of the viewer and starts it in a controlled environment. The
 * constructor copies the program, and further methods add a configuration or a document under the
 * same root. MakeProgramFolderReadOnly belongs after SetLogSwitch, as it closes the folder to
 * writing; as root it also sets the flag by which Start chooses a lesser user.
 */
#include "tests/support/viewer_install.h"

#include <filesystem>
#include <unistd.h>

namespace orvella::test {

// Relies on m_root being declared before m_programFolder, as members are initialized in that
// order.
ViewerInstall::ViewerInstall() : m_programFolder(m_root / "program") {
    namespace fs = std::filesystem;
    fs::create_directories(m_programFolder);
    fs::create_directories(m_root / "tmp"); // the viewer clears its temporary folder's pages
    // A copy, not a link: the program finds its folder from its own path.
    fs::copy_file(fs::path(ORVELLA_PROGRAM_DIR) / "Orvella", fs::path(m_programFolder) / "Orvella");
    // The copy of the program throws on failure, while with ec a missing library is accepted.
    std::error_code ec;
    fs::copy_file(fs::path(ORVELLA_PROGRAM_DIR) / "yamatolang.dll",
                  fs::path(m_programFolder) / "yamatolang.dll", ec);
}

void ViewerInstall::SetLogSwitch(const std::string& value) const {
    WriteFile(m_programFolder + "/config.ini", "[debug]\noutlog=" + value + "\n");
}

std::string ViewerInstall::MakeDocument() const {
    std::string path = m_root / "document.emf";
    WriteFile(path, "placeholder page");
    return path;
}

std::unique_ptr<ChildProcess> ViewerInstall::Start(const std::vector<std::string>& args,
                                                   const std::vector<std::string>& env) const {
    // The offscreen platform and the empty display names keep windows off the user's desktop.
    std::vector<std::string> fullEnv{"ORVELLA_ROOT=" + m_root.path(),
                                     "TMP=" + m_root / "tmp",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "DISPLAY=",
                                     "WAYLAND_DISPLAY=",
                                     "LC_ALL=C",
                                     "LANG=C"};
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    if (!m_unprivileged)
        return std::make_unique<ChildProcess>(m_programFolder + "/Orvella", args, fullEnv);
    // The viewer's arguments follow its path, so setpriv does not take them as its own. setpriv
    // then becomes the viewer, so the child's process id stays the viewer's.
    std::vector<std::string> wrapped{"--reuid=65534", "--regid=65534", "--clear-groups",
                                     m_programFolder + "/Orvella"};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>("/usr/bin/setpriv", wrapped, fullEnv);
}

void ViewerInstall::MakeProgramFolderReadOnly() {
    namespace fs = std::filesystem;
    if (geteuid() == 0) {
        m_unprivileged = true;
        // Everything else under the root stays open to the other user.
        for (const auto& entry : fs::recursive_directory_iterator(m_root.path()))
            fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
        fs::permissions(m_root.path(), fs::perms::all, fs::perm_options::add);
    }
    // Comes after the loop above, which as root has just given everyone write access to these
    // files.
    for (const auto& entry : fs::directory_iterator(m_programFolder))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    // Mode 0555: without write permission on the folder itself, files could not be created or
    // deleted in it, whatever their own modes.
    fs::permissions(m_programFolder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
}

} // namespace orvella::test
