// One running copy: later starts hand their job to it and end.
#include "platform/kernel/handles.h"
#include "platform/sync/named_mutex.h"
#include "tests/support/viewer_install.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orvella::test::ChildProcess;
using orvella::test::ViewerInstall;
using orvella::test::WaitUntil;
using orvella::test::WriteFile;

namespace {

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

const char kIntakeLine[] = "m_nGlobalEMFFileNameArray.size() = ";

// A first copy kept alive by a document named on its command line, once its
// start-up has finished and its window is registered.
std::unique_ptr<ChildProcess> StartFirstCopy(const ViewerInstall& viewer) {
    // An earlier copy's log would look like this start's.
    fs::remove(viewer.logPath());
    auto first = viewer.Start({viewer.MakeDocument()});
    bool ready = WaitUntil(
        [&] {
            std::string log = viewer.ReadLog();
            return Count(log, kIntakeLine) >= 2 && Count(log, "pellix_app.cpp:") >= 1;
        },
        10s);
    EXPECT_TRUE(ready) << viewer.ReadLog();
    return first;
}

TEST(SingleInstance, SecondStartReturnsAfterTheFirstTookTheJobIn) {
    ViewerInstall viewer;
    viewer.SetLogSwitch("Yes");
    auto first = StartFirstCopy(viewer);
    ASSERT_TRUE(first->Running());

    auto second = viewer.Start();
    ASSERT_EQ(second->Wait(), 0);
    // The second copy began a new log; by the time it ended, the first copy's
    // append intake had already written its lines into it.
    std::string log = viewer.ReadLog();
    EXPECT_NE(log.find("CheckPreviousInstance: Orvella"), std::string::npos) << log;
    EXPECT_NE(log.find("EnumWindowsProc: Orvella - Orvella"), std::string::npos) << log;
    EXPECT_EQ(Count(log, kIntakeLine), 2u) << log;
    EXPECT_TRUE(first->Running());

    // SIGTERM ends it through the normal exit: the work files go.
    WriteFile(viewer.programFolder() + "/work/00001.emf", "page");
    WriteFile(viewer.programFolder() + "/work/empty.emf", "");
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_FALSE(fs::exists(viewer.programFolder() + "/work/00001.emf"));
    EXPECT_TRUE(fs::exists(viewer.programFolder() + "/work/empty.emf"));

    // With no copy left, the start count begins again: the next start stays.
    auto next = StartFirstCopy(viewer);
    EXPECT_EQ(viewer.ReadLog().find("CheckPreviousInstance: "), std::string::npos);
    EXPECT_TRUE(next->Running());
    next->Signal(SIGTERM);
    EXPECT_EQ(next->Wait(), 0);
}

TEST(SingleInstance, ForeignMutexHolderMakesEveryStartASecondCopy) {
    ViewerInstall viewer;
    viewer.SetLogSwitch("Yes");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Zandor Printer");
    ASSERT_NE(mutex, nullptr);
    // With no window to hand over to, each start gives up waiting for one
    // and ends, where a first copy would stay for its document.
    auto one = viewer.Start({viewer.MakeDocument()});
    auto two = viewer.Start({viewer.MakeDocument()});
    EXPECT_EQ(one->Wait(), 0);
    EXPECT_EQ(two->Wait(), 0);
    EXPECT_NE(viewer.ReadLog().find("CheckPreviousInstance: "), std::string::npos);
    CloseHandle(mutex);
    // Once released, a start is a first copy again and stays.
    auto first = StartFirstCopy(viewer);
    EXPECT_EQ(viewer.ReadLog().find("CheckPreviousInstance: "), std::string::npos);
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0);
}

TEST(SingleInstance, KilledCopyLeavesNoTraceForTheNextStart) {
    ViewerInstall viewer;
    viewer.SetLogSwitch("Yes");
    auto first = StartFirstCopy(viewer);
    first->Signal(SIGKILL);
    first->Wait();
    auto next = StartFirstCopy(viewer);
    EXPECT_TRUE(next->Running());
    EXPECT_EQ(viewer.ReadLog().find("CheckPreviousInstance: "), std::string::npos);
}

TEST(SingleInstance, TwentySimultaneousStartsLeaveExactlyOneCopy) {
    ViewerInstall viewer;
    const std::string document = viewer.MakeDocument();
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < 20; ++i)
        starts.push_back(viewer.Start({document}));
    // Second copies end by themselves; the first runs until told to stop.
    WaitUntil(
        [&] {
            int running = 0;
            for (auto& s : starts)
                running += s->Running();
            return running <= 1;
        },
        20s);
    std::vector<ChildProcess*> running;
    for (auto& s : starts)
        if (s->Running())
            running.push_back(s.get());
    ASSERT_EQ(running.size(), 1u);
    running[0]->Signal(SIGTERM);
    EXPECT_EQ(running[0]->Wait(), 0);
    for (auto& s : starts)
        EXPECT_EQ(s->Wait(), 0);
}

} // namespace

namespace {

TEST(Language, JapaneseSystemsLoadTheLibraryAndOthersKeepTheProgramsStrings) {
    struct Case {
        const char* locale;
        bool withLibrary;
        const char* title;
    } cases[] = {{"ja_JP.UTF-8", true, "Orvella ビューア"},
                 {"zh_CN.UTF-8", true, "Orvella ビューア"},
                 {"ja_JP.UTF-8", false, "Orvella"},
                 {"de_DE.UTF-8", true, "Orvella"}};
    // Each start a second copy, by a mutex held here in its own root, so it
    // logs the title it looks for; with no window to reach, they wait together.
    std::vector<std::unique_ptr<ViewerInstall>> viewers;
    std::vector<orvella::UniqueHandle> mutexes;
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (const Case& c : cases) {
        viewers.push_back(std::make_unique<ViewerInstall>());
        ViewerInstall& viewer = *viewers.back();
        mutexes.emplace_back(CreateMutexA(nullptr, FALSE, "Zandor Printer"));
        if (!c.withLibrary)
            fs::remove(viewer.programFolder() + "/yamatolang.dll");
        ASSERT_EQ(fs::exists(viewer.programFolder() + "/yamatolang.dll"), c.withLibrary);
        viewer.SetLogSwitch("Yes");
        runs.push_back(viewer.Start({}, {std::string("LC_ALL=") + c.locale}));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.locale) + (c.withLibrary ? " with library" : " without"));
        ASSERT_EQ(runs[i]->Wait(), 0);
        std::string log = viewers[i]->ReadLog();
        EXPECT_NE(log.find(std::string("CheckPreviousInstance: ") + c.title + "\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("LoadCorrectLanguageModule: ") != std::string::npos,
                  c.withLibrary && std::string(c.title) != "Orvella")
            << log;
    }
    // Each root gives back the one made before it.
    while (!viewers.empty())
        viewers.pop_back();
}

} // namespace
