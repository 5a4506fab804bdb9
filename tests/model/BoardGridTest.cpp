#include "GameFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardGrid, ResetFillsTheFrameAndEmptiesTheBoard)
{
    NewGame g;
    int frame = 0, empty = 0;
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            (g.doc.CellAt({r, c}) == Stone::Frame ? frame : empty) += 1;
    EXPECT_EQ(frame, 123);
    EXPECT_EQ(empty, 361);
    for (BoardPoint p : {BoardPoint{0, 0}, {0, 10}, {20, 19}, {19, 20}, {20, 20}, {21, 21}})
        EXPECT_EQ(g.doc.CellAt(p), Stone::Frame) << p.row << "," << p.col;
    for (BoardPoint p : {BoardPoint{1, 1}, {10, 10}, {19, 1}, {19, 19}})
        EXPECT_EQ(g.doc.CellAt(p), Stone::Empty) << p.row << "," << p.col;
    EXPECT_TRUE(g.doc.Strings().IsEmpty());
}

TEST(BoardGrid, CentreRelativeCoordinates)
{
    EXPECT_EQ(ToCentreRelative({10, 10}), (CentreRelative{0, 0}));
    EXPECT_EQ(ToCentreRelative({4, 16}), (CentreRelative{6, 6}));
    EXPECT_EQ(ToCentreRelative({16, 4}), (CentreRelative{-6, -6}));
    EXPECT_EQ(ToCentreRelative({1, 1}), (CentreRelative{-9, 9}));
    EXPECT_EQ(ToCentreRelative(PassPoint), (CentreRelative{11, -11}));
}

TEST(BoardGrid, ResetsKeepTheLastMoveAndClearBoardKeepsTheCounters)
{
    NewGame g;
    g.Play({{4, 16}});
    g.doc.PlayPass();
    g.doc.ClearBoard();
    EXPECT_EQ(g.doc.CellAt({4, 16}), Stone::Empty);
    EXPECT_TRUE(g.doc.Strings().IsEmpty());
    EXPECT_EQ(g.doc.CurrentMove(), 2);
    EXPECT_EQ(g.doc.Round(), 1);
    EXPECT_EQ(g.doc.PassCount(), 1);
    EXPECT_EQ(g.doc.JustPassed(), 1);
    EXPECT_EQ(g.doc.LastColor(), "白");

    g.doc.ResetBoard();
    EXPECT_EQ(g.doc.CurrentMove(), 0);
    EXPECT_EQ(g.doc.Round(), 0);
    EXPECT_EQ(g.doc.PassCount(), 0);
    EXPECT_EQ(g.doc.JustPassed(), 0);
    EXPECT_EQ(g.doc.LastColor(), "白");
    EXPECT_EQ(g.doc.LastX(), 6);
    EXPECT_EQ(g.doc.LastY(), 6);
    EXPECT_EQ(g.doc.MoveCount(), 2);   // the record stays
}

TEST(BoardGrid, NullMoveColoursThePassPointUntilReset)
{
    NewGame g;
    g.doc.PlayNullMoves(1);
    EXPECT_EQ(g.doc.CellAt(PassPoint), Stone::Black);
    g.doc.PlayPass();
    EXPECT_EQ(g.doc.CellAt(PassPoint), Stone::Black);
    g.doc.ResetBoard();
    EXPECT_EQ(g.doc.CellAt(PassPoint), Stone::Frame);
}

TEST(BoardGrid, DeleteContentsEmptiesTheRecordButKeepsTheLastMove)
{
    NewGame g;
    g.Play({{3, 5}});
    g.doc.DeleteContents();
    EXPECT_EQ(g.doc.MoveCount(), 0);
    EXPECT_EQ(g.doc.CurrentMove(), 0);
    EXPECT_EQ(g.doc.LastColor(), "黑");
    EXPECT_EQ(g.doc.LastX(), -5);
    EXPECT_EQ(g.doc.LastY(), 7);
}

} // namespace
