// A fresh ORVELLA_ROOT for one test, so no test touches the user's folders.
#pragma once

#include <string>

namespace orvella::test {

class TempRoot {
  public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// Whole-file helpers for fixtures.
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);

// The shared test material beside the checkout, or "" when it is missing
// (tests that need it then skip with GTEST_SKIP).
std::string SharedDir();

} // namespace orvella::test
