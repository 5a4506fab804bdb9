#include "GameFixtures.h"
#include "Redraws.h"
#include "DocTestAccess.h"

#include "model/TurnSchedule.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

const std::vector<BoardPoint> kTen = {{4, 4}, {4, 5}, {5, 4}, {5, 5}, {6, 4}, {16, 16}, {4, 3}, {3, 5}, {10, 10}, {11, 11}};

struct Game : NewGame
{
    Game() { Play(kTen); }
    void Play(const std::vector<BoardPoint>& points)
    {
        for (BoardPoint p : points)
            doc.PlayStone(p.row, p.col);
    }
};

TEST(Replay, StepBackGivesThePositionAsFirstPlayedWithRemovedStonesBack)
{
    NewGame fresh;
    for (int i = 0; i < 9; ++i)
        fresh.doc.PlayStone(kTen[i].row, kTen[i].col);

    Game g;
    g.doc.RemoveStringAt({4, 4});
    ASSERT_EQ(g.doc.CellAt({5, 4}), Stone::Empty);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.CurrentMove(), 9);
    EXPECT_EQ(GridOf(g.doc), GridOf(fresh.doc));
    EXPECT_EQ(StringsOf(g.doc), StringsOf(fresh.doc));
    EXPECT_EQ(g.doc.LastX(), 0);
    EXPECT_EQ(g.doc.LastY(), 0);
    EXPECT_EQ(g.doc.LastColor(), "黑");
    EXPECT_EQ(g.doc.Round(), 5);
}

TEST(Replay, StepBackToTheStartKeepsTheLastMoveValues)
{
    NewGame g;
    g.doc.PlayStone(4, 16);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.CurrentMove(), 0);
    EXPECT_EQ(g.doc.Round(), 0);
    EXPECT_EQ(g.doc.CellAt({4, 16}), Stone::Empty);
    EXPECT_EQ(g.doc.LastColor(), "黑");
    EXPECT_EQ(g.doc.LastX(), 6);
    g.doc.StepForward();
    EXPECT_EQ(g.doc.CurrentMove(), 1);
    EXPECT_EQ(g.doc.Round(), 1);
}

TEST(Replay, NothingToDoAtEitherEnd)
{
    Game g;
    const auto board = GridOf(g.doc);
    g.doc.StepForward();
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.CurrentMove(), 10);
    EXPECT_EQ(GridOf(g.doc), board);
    NewGame e;
    e.doc.StepBack();
    e.doc.GoToEnd();
    EXPECT_EQ(e.doc.CurrentMove(), 0);
}

TEST(Replay, RoundsAcrossMoveSixty)
{
    NewGame g;
    g.doc.PlayNullMoves(61);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.Round(), 30);
    g.doc.StepForward();
    EXPECT_EQ(g.doc.Round(), 31);
    g.doc.GoToStart();
    g.doc.StepForward();
    EXPECT_EQ(g.doc.Round(), 1);
    EXPECT_EQ(g.doc.LastColor(), "黑");
}

TEST(Replay, RecordedPassesAreNotCountedAgain)
{
    Game g;
    g.doc.PlayPass();
    g.doc.PlayPass();
    g.doc.PlayPass();
    ASSERT_EQ(g.doc.PassCount(), 3);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.PassCount(), 3);
    g.doc.StepForward();   // onto the third pass
    EXPECT_EQ(g.doc.LastX(), 11);
    EXPECT_EQ(g.doc.LastY(), -11);
    EXPECT_EQ(g.doc.CellAt(PassPoint), ColorOfMove(13).color);
    EXPECT_EQ(g.doc.PassCount(), 3);
    g.doc.GoToStart();
    EXPECT_EQ(g.doc.PassCount(), 0);
    EXPECT_EQ(g.doc.JustPassed(), 0);
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.PassCount(), 0);
}

TEST(Replay, RemovalsStayUntilStepBackReplaysThem)
{
    Game g;
    for (int i = 0; i < 5; ++i)
        g.doc.StepBack();
    ASSERT_EQ(g.doc.CurrentMove(), 5);
    g.doc.RemoveStringAt({4, 4});   // black (4,4)-(5,4)-(6,4)
    g.doc.StepForward();
    EXPECT_EQ(g.doc.CellAt({4, 4}), Stone::Empty);
    EXPECT_EQ(g.doc.CellAt({16, 16}), ColorOfMove(6).color);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.CellAt({4, 4}), Stone::Black);
    EXPECT_EQ(g.doc.CellAt({6, 4}), Stone::Black);
}

TEST(Replay, LaterColourWinsOnAPointRecordedTwice)
{
    NewGame g;
    g.doc.LoadRecord({{7, 7}, {1, 1}, {7, 7}});
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.CellAt({7, 7}), Stone::Black);   // move 3
    g.doc.LoadRecord({{7, 7}, {7, 7}});
    g.doc.GoToStart();
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.CellAt({7, 7}), Stone::White);
    EXPECT_EQ(g.doc.Strings().Count(), 2);
}

TEST(Replay, WhatTheDocumentCanDo)
{
    struct Case
    {
        int moves, at;
        bool back, forward;
    };
    for (const Case c : {Case{10, 4, true, true}, Case{10, 0, false, true}, Case{10, 10, true, false}, Case{0, 0, false, false}}) {
        NewGame g;
        for (int i = 0; i < c.moves; ++i)
            g.doc.PlayStone(kTen[i].row, kTen[i].col);
        g.doc.GoToStart();
        for (int i = 0; i < c.at; ++i)
            g.doc.StepForward();
        EXPECT_EQ(g.doc.CanStepBack(), c.back);
        EXPECT_EQ(g.doc.CanStepForward(), c.forward);
        EXPECT_EQ(g.doc.IsModified(), c.moves > 0);
    }
    NewGame g;
    g.doc.PlayStone(3, 3);
    g.doc.StepBack();
    g.doc.RemoveStringAt({3, 3});
    EXPECT_TRUE(g.doc.IsModified());
    g.doc.OnNewDocument();
    EXPECT_FALSE(g.doc.IsModified());
}

TEST(Replay, NavigationAndRemovalTellTheViewsOnceEachAndModifyNothing)
{
    struct CountingView : CDocumentObserver
    {
        int updates = 0;
        bool modifiedTold = false;
        void OnDocumentChanged(DocChange changes) override
        {
            if (RedrawsFor(changes))
                ++updates;
            modifiedTold = modifiedTold || Any(changes, DocChange::Modified);
        }
    } view;
    Game g;
    g.doc.SetModifiedFlag(false);
    g.doc.AddObserver(&view);
    g.doc.StepBack();
    g.doc.GoToStart();
    g.doc.StepForward();
    g.doc.GoToEnd();
    g.doc.RemoveStringAt({10, 10});
    EXPECT_FALSE(g.doc.IsModified());
    EXPECT_FALSE(view.modifiedTold);
    EXPECT_EQ(view.updates, 5);
    // Where nothing changes nobody is told: the ends reached, an empty point.
    g.doc.GoToEnd();
    g.doc.StepForward();
    g.doc.GoToMove(g.doc.CurrentMove());
    g.doc.RemoveStringAt({10, 10});
    g.doc.GoToStart();
    g.doc.StepBack();
    EXPECT_EQ(view.updates, 6);
}

TEST(Replay, EntriesOffTheBoardButInTheGridAreApplied)
{
    NewGame g;
    g.doc.LoadRecord({{0, 0}, {0, 1}, {5, 5}});
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.CellAt({0, 0}), Stone::Black);
    EXPECT_EQ(g.doc.CellAt({0, 1}), Stone::White);
    // (0,0) became black next to frame cells of 4: a string of its own.
    EXPECT_EQ(FirstListingIndex(g.doc, {0, 0}), 0);
    EXPECT_EQ(g.doc.LastX(), -5);
}

TEST(Replay, EntriesOutsideTheGridCountAsMovesButTouchNothing)
{
    NewGame g;
    g.doc.LoadRecord({{3, 3}, {INT_MIN, INT_MAX}, {22, 5}, {-1, 0}, {5, 22}, {21, -1}});
    const auto reset = GridOf(g.doc);
    g.doc.GoToEnd();
    EXPECT_EQ(g.doc.CurrentMove(), 6);
    EXPECT_EQ(g.doc.Round(), 3);
    EXPECT_EQ(g.doc.LastColor(), "白");
    EXPECT_EQ(g.doc.LastX(), -7);   // from (3, 3), the last entry with a cell
    EXPECT_EQ(g.doc.LastY(), 7);
    auto expected = reset;
    expected[3][3] = Stone::Black;
    EXPECT_EQ(GridOf(g.doc), expected);
    EXPECT_EQ(g.doc.Strings().Count(), 1);
    g.doc.StepBack();
    EXPECT_EQ(g.doc.CurrentMove(), 5);
    EXPECT_EQ(GridOf(g.doc), expected);
    g.doc.RemoveStringAt({INT_MIN, 0});
    g.doc.MergeStringsAt({-5, 3});
    EXPECT_EQ(g.doc.Strings().Count(), 1);
}

} // namespace
