// Which target decides a command's state and which one carries it out.
#include "framework/cmd/command_route.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Targets {
    CCmdTarget view, document, frame, app;
    std::vector<CCmdTarget*> Route() { return {&view, &document, &frame, &app}; }
};

TEST(CommandRoute, FirstUpdateHandlerDecidesElseAnyCommandHandlerEnables) {
    Targets t;
    std::string ran;
    t.frame.AddCommand(1, [&] { ran += "frame"; });
    t.app.AddCommand(1, [&] { ran += "app"; });
    t.app.AddUpdateHandler(2, [](CCmdUI* ui) { ui->SetCheck(1); });
    t.document.AddUpdateHandler(3, [](CCmdUI* ui) { ui->Enable(FALSE); });
    t.app.AddCommand(3, [&] { ran += "three"; });
    t.view.AddUpdateHandler(4, [](CCmdUI* ui) { ui->Enable(FALSE); });
    t.frame.AddUpdateHandler(4, [](CCmdUI* ui) { ui->Enable(TRUE); });
    t.frame.AddCommand(4, [&] { ran += "four"; });

    struct Case {
        UINT id;
        CommandState state;
    } cases[] = {
        {1, {true, false}},  // a handler and no update handler
        {2, {true, true}},   // an update handler that only checks
        {3, {false, false}}, // disabled although the app could run it
        {4, {false, false}}, // the view's update handler comes first
        {5, {false, false}}, // nobody has it
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryCommandState(t.Route(), c.id), c.state) << c.id;

    EXPECT_TRUE(ExecuteCommand(t.Route(), 1));
    EXPECT_EQ(ran, "frame");
    // Disabled commands never run, whoever would carry them out.
    EXPECT_FALSE(ExecuteCommand(t.Route(), 3));
    EXPECT_FALSE(ExecuteCommand(t.Route(), 4));
    EXPECT_FALSE(ExecuteCommand(t.Route(), 5));
    // Enabled by its update handler, yet nobody carries it out.
    EXPECT_FALSE(ExecuteCommand(t.Route(), 2));
    EXPECT_EQ(ran, "frame");
}

TEST(CommandRoute, MissingTargetsAreSkipped) {
    CCmdTarget app;
    int runs = 0;
    app.AddCommand(7, [&] { ++runs; });
    std::vector<CCmdTarget*> route{nullptr, nullptr, &app};
    EXPECT_TRUE(QueryCommandState(route, 7).enabled);
    EXPECT_TRUE(ExecuteCommand(route, 7));
    EXPECT_EQ(runs, 1);
}

} // namespace
