// The copyright notice of a second start on 1 January 2001 only.
#include "platform/user/message_box_recorder.h"
#include "viewer/frame/date_notice.h"

#include <gtest/gtest.h>

namespace {

TEST(DateNotice, ShownOnFirstJanuary2001Only) {
    // Three of the refused dates miss by one part each: 2 January by the day, 2002 by the year,
    // February by the month. 31 December 2000 is the day before.
    struct Case {
        int year, month, day;
        bool shown;
    } cases[] = {{2001, 1, 1, true},
                 {2001, 1, 2, false},
                 {2002, 1, 1, false},
                 {2000, 12, 31, false},
                 {2001, 2, 1, false}};
    for (const Case& c : cases) {
        // A new recorder for each case, so the count below starts at zero.
        orvella::MessageBoxRecorder boxes;
        EXPECT_EQ(ShowDateNotice(c.year, c.month, c.day) != FALSE, c.shown) << c.year << c.month;
        // ASSERT rather than EXPECT, because calls()[0] is read next.
        ASSERT_EQ(boxes.calls().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            // The system's caption and the information icon.
            EXPECT_EQ(boxes.calls()[0].caption, "Error");
            EXPECT_EQ(boxes.calls()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
            EXPECT_NE(boxes.calls()[0].text.find("Copyright"), std::string::npos);
        }
    }
}

} // namespace
