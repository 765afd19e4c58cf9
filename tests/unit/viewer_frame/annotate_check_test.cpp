// The annotation dialog counts as open by its window or by its mutex.
#include "platform/kernel/handles.h"
#include "platform/sync/named_mutex.h"
#include "platform/user/window_registry.h"
#include "tests/support/temp_root.h"
#include "viewer/view/annotate_check.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(AnnotateCheck, WindowWithTheExactTitleOrTheMutexMeansOpen) {
    orvella::test::TempRoot root;
    // Qt keeps referring to argc and argv, so both are locals that outlive the application object.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto ignore = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };

    EXPECT_FALSE(FindAnnotateDialog());
    // This title starts with the dialog's full title, so a prefix or substring search would
    // wrongly find it.
    HWND similar = orvella::RegisterTopLevelWindow("Annotate Document - notes", ignore);
    EXPECT_FALSE(FindAnnotateDialog());
    HWND dialog = orvella::RegisterTopLevelWindow("Annotate Document", ignore);
    EXPECT_TRUE(FindAnnotateDialog());
    DestroyWindow(dialog);
    DestroyWindow(similar);
    // Both windows are gone, so a TRUE after the next step can come from the mutex alone.
    EXPECT_FALSE(FindAnnotateDialog());

    HANDLE mutex = CreateMutexA(nullptr, FALSE, "CAnnotateEMFDlg");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(FindAnnotateDialog());
    // Closing the last handle removes the named mutex, which ends the open state.
    CloseHandle(mutex);
    EXPECT_FALSE(FindAnnotateDialog());
}

} // namespace
