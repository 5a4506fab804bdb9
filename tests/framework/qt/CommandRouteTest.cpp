/*
 * Checks how a route of targets decides whether a command is enabled and which target carries it
 * out. Targets register handlers and enable queries by number, and a shared log string shows who
 * ran. The two matters are separate: an enable query found further along the route still governs,
 * while the first handler in route order does the work.
 */
#include "framework/qt/CmdTarget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A target whose table is filled by the test; every run is logged.
struct CLoggingTarget : CCmdTarget
{
    std::string strName;
    std::string* pLog;
    CLoggingTarget(std::string name, std::string* log) : strName(std::move(name)), pLog(log) {}
    void Handle(unsigned nID) { MapCommand(nID, [this] { *pLog += strName; }); }
    void Decide(unsigned nID, const bool* pEnabled) { MapUpdate(nID, [pEnabled] { return *pEnabled; }); }
};

TEST(CommandRoute, HandlerOnTheRouteEnablesAndTheFirstOneRuns)
{
    std::string log;
    CLoggingTarget view("view", &log), frame("frame", &log);
    view.Handle(1);
    frame.Handle(1);
    frame.Handle(2);
    // A null entry is skipped: command 2 gets past it to the frame.
    const CCommandRoute route{&view, nullptr, &frame};

    EXPECT_TRUE(route.IsEnabled(1));
    EXPECT_TRUE(route.Execute(1));
    EXPECT_EQ(log, "view");
    EXPECT_TRUE(route.Execute(2));
    EXPECT_EQ(log, "viewframe");
    EXPECT_FALSE(route.IsEnabled(3));   // nobody handles it
    EXPECT_FALSE(route.Execute(3));
}

TEST(CommandRoute, UpdateQueryAnywhereDecidesAndDisabledNeverRuns)
{
    std::string log;
    CLoggingTarget view("view", &log), doc("doc", &log);
    bool bEnabled = false;
    view.Handle(7);
    doc.Decide(7, &bEnabled);   // the document decides, the view carries out
    doc.Decide(8, &bEnabled);   // decided but handled by nobody on this route

    const CCommandRoute route{&view, &doc};
    EXPECT_FALSE(route.IsEnabled(7));
    EXPECT_FALSE(route.Execute(7));
    EXPECT_EQ(log, "");

    bEnabled = true;
    EXPECT_TRUE(route.Execute(7));
    EXPECT_EQ(log, "view");
    EXPECT_TRUE(route.IsEnabled(8));
    EXPECT_FALSE(route.Execute(8));   // enabled, yet nothing to do
    EXPECT_EQ(log, "view");
}

TEST(CommandRoute, UpdateOnlyTargetAnswersThroughItsFunction)
{
    // An empty answer leaves the command to the rest of the route. So 5 is refused although the
    // frame handles it, and 6 runs because a handler alone enables it.
    CUpdateOnlyTarget doc([](unsigned nID) -> std::optional<bool> {
        if (nID == 5)
            return false;
        return std::nullopt;
    });
    std::string log;
    CLoggingTarget frame("frame", &log);
    frame.Handle(5);
    frame.Handle(6);
    const CCommandRoute route{&doc, &frame};
    EXPECT_FALSE(route.Execute(5));
    EXPECT_TRUE(route.Execute(6));
    EXPECT_EQ(log, "frame");
}

} // namespace
