/*
 * Points ORVELLA_ROOT at a new temporary folder for the lifetime of an object, then puts the old
 * value back and deletes the folder. The variable belongs to the whole process, so nested objects
 * must end in reverse order. Small helpers read and write fixture files and find the shared
 * material.
 */
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvella::test {

TempRoot::TempRoot() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/orvella-test-XXXXXX";
    if (char* made = mkdtemp(pattern.data()))
        m_path = made;
    if (const char* prev = std::getenv("ORVELLA_ROOT")) {
        m_hadPrevious = true;
        m_previous = prev;
    }
    setenv("ORVELLA_ROOT", m_path.c_str(), 1);
}

TempRoot::~TempRoot() {
    if (m_hadPrevious)
        setenv("ORVELLA_ROOT", m_previous.c_str(), 1);
    else
        unsetenv("ORVELLA_ROOT");
    // The iterator enters a folder on increment, after the loop body has given the owner full
    // rights to it.
    std::error_code ec;
    // Read-only folders made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

// A missing file reads as "", just like an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces an existing file; the parent folder must exist already.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string SharedDir() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(ORVELLA_SOURCE_DIR) / ".." / "shared";
    if (std::filesystem::is_directory(dir / "corpus", ec))
        return std::filesystem::weakly_canonical(dir, ec).string();
    return {};
}

} // namespace orvella::test
