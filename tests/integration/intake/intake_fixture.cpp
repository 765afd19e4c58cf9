/*
 * Records test pages as EMF files, prints them with orvella-print and works out the names they get
 * in a work folder. Print waits for the program to end, so a test can run its intake straight
 * after it. The recorded files stay under the root, where tests can render them again for
 * comparison.
 */
#include "tests/integration/intake/intake_fixture.h"

#include "tests/support/child_process.h"
#include "tests/unit/page_list/pages.h"

#include <cstdio>

namespace orvella::test {

void IntakeTest::SetUp() {
    Install();
    // The port hands each job to a program that takes it and ends; the tests
    // start the viewer themselves.
    ASSERT_TRUE(SetPortCommand(kPort, "/bin/true", ""));
}

std::vector<std::string> IntakeTest::InkedPages(int count, const std::string& prefix) {
    std::vector<std::string> pages;
    for (int i = 0; i < count; ++i) {
        pages.push_back(m_root / (prefix + std::to_string(i) + ".emf"));
        EXPECT_TRUE(RecordMarkedPage(pages.back(), i));
    }
    return pages;
}

std::string IntakeTest::EmptyPage(const std::string& name) {
    const std::string path = m_root / name;
    EXPECT_TRUE(RecordPage(path, kA4Portrait, 300, [](HDC) {}));
    return path;
}

bool IntakeTest::Print(const std::vector<std::string>& options,
                       const std::vector<std::string>& files) {
    std::vector<std::string> args = options;
    args.insert(args.end(), files.begin(), files.end());
    ChildProcess print(ProgramFile("orvella-print"), args);
    const bool printed = print.started() && print.Wait() == 0;
    EXPECT_TRUE(printed) << ReadFile(print.stderrPath());
    return printed;
}

std::string IntakeTest::PageFile(const std::string& work, DWORD job, int n) {
    char name[32];
    // Five digits of job and four of page, both padded with zeros: job 1, page 4 gives
    // /000010004.emf.
    std::snprintf(name, sizeof name, "/%05u%04d.emf", job, n);
    return work + name;
}

} // namespace orvella::test
