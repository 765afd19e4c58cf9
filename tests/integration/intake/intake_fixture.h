// The virtual printer installed under a fresh root, with pages printed to it
// by orvella-print, for the page intake's tests.
#pragma once

#include "tests/integration/printer/setup_folder_copy.h"
#include "tests/unit/spooler/spooler_fixture.h"

#include <string>
#include <vector>

namespace orvella::test {

class IntakeTest : public SpoolerTest {
  protected:
    void SetUp() override;

    // Pages recorded under the root: "ink" ones marked with their index,
    // the others empty.
    std::vector<std::string> InkedPages(int count, const std::string& prefix = "page");
    std::string EmptyPage(const std::string& name);

    // orvella-print with the options and files; false unless it succeeded.
    bool Print(const std::vector<std::string>& options, const std::vector<std::string>& files);

    // The name of job id's n-th page file in a work folder.
    static std::string PageFile(const std::string& work, DWORD job, int n);

    PrivateTempFolder m_temp{m_root / "tmp"};
};

} // namespace orvella::test
