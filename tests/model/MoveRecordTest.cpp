#include "GameFixtures.h"
#include "Redraws.h"
#include "DocTestAccess.h"

#include <gtest/gtest.h>

namespace {

struct CountingView : CDocumentObserver
{
    int updates = 0;
    void OnDocumentChanged(DocChange changes) override
    {
        if (RedrawsFor(changes))
            ++updates;
    }
};

// Ten stones on distinct points, far apart enough not to matter.
const std::vector<BoardPoint> kTen = {{1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {3, 1}, {3, 3}, {3, 5}, {3, 7}, {3, 9}};

void PlayAll(CKarvoDoc& doc, const std::vector<BoardPoint>& points)
{
    for (BoardPoint p : points)
        doc.PlayStone(p.row, p.col);
}

TEST(MoveRecord, FirstStoneIsBlackAndMarksTheDocument)
{
    NewGame g;
    CountingView view;
    g.doc.AddObserver(&view);
    g.Play({{4, 16}});
    EXPECT_EQ(g.doc.CurrentMove(), 1);
    EXPECT_EQ(g.doc.LastColor(), "黑");
    EXPECT_EQ(g.doc.Round(), 1);
    EXPECT_EQ(g.doc.CellAt({4, 16}), Stone::Black);
    EXPECT_EQ(g.doc.LastX(), 6);
    EXPECT_EQ(g.doc.LastY(), 6);
    EXPECT_TRUE(g.doc.IsModified());
    EXPECT_EQ(view.updates, 1);
}

TEST(MoveRecord, PlayingFromAnEarlierPositionCutsTheRecord)
{
    struct Case
    {
        int stepBacks;
        bool toStart;
        int expectedCount;
    };
    for (const Case c : {Case{0, false, 11}, Case{3, false, 8}, Case{0, true, 1}}) {
        NewGame g;
        PlayAll(g.doc, kTen);
        for (int i = 0; i < c.stepBacks; ++i)
            g.doc.StepBack();
        if (c.toStart)
            g.doc.GoToStart();
        g.doc.SetModifiedFlag(false);
        g.doc.PlayStone(4, 16);
        ASSERT_EQ(g.doc.MoveCount(), c.expectedCount);
        EXPECT_EQ(g.doc.Moves().back(), (BoardPoint{4, 16}));
        for (int i = 0; i + 1 < c.expectedCount; ++i)
            EXPECT_EQ(g.doc.Moves()[i], kTen[i]);
        EXPECT_FALSE(g.doc.CanStepForward());
        EXPECT_TRUE(g.doc.IsModified());
    }
}

TEST(MoveRecord, ColoursInTheCycle)
{
    NewGame g;
    g.doc.PlayNullMoves(60);
    g.Play({{2, 2}, {2, 4}, {2, 6}});
    EXPECT_EQ(g.doc.CellAt({2, 2}), Stone::Black);
    EXPECT_EQ(g.doc.CellAt({2, 4}), Stone::White);
    EXPECT_EQ(g.doc.CellAt({2, 6}), Stone::Third);
    EXPECT_EQ(g.doc.LastColor(), "花");
    g.doc.PlayNullMoves(3);
    g.Play({{9, 9}});
    EXPECT_EQ(g.doc.CellAt({9, 9}), Stone::Third);
    EXPECT_EQ(g.doc.LastColor(), "华");
    EXPECT_EQ(g.doc.Round(), 33);
}

TEST(MoveRecord, PassRecordsThePassPointAndCounts)
{
    NewGame g;
    const auto before = GridOf(g.doc);
    g.doc.PlayPass();
    EXPECT_EQ(g.doc.Moves(), (std::vector<BoardPoint>{PassPoint}));
    EXPECT_EQ(g.doc.LastColor(), "黑");
    EXPECT_EQ(g.doc.PassCount(), 1);
    EXPECT_EQ(g.doc.JustPassed(), 1);
    EXPECT_EQ(GridOf(g.doc), before);
    g.doc.PlayPass();
    EXPECT_EQ(g.doc.JustPassed(), 2);
}

TEST(MoveRecord, PassesAndNullMovesKeepTheLastStoneCoordinates)
{
    NewGame g;
    g.Play({{4, 16}});
    g.doc.PlayPass();
    g.doc.PlayNullMoves(2);
    EXPECT_EQ(g.doc.LastX(), 6);
    EXPECT_EQ(g.doc.LastY(), 6);
    EXPECT_EQ(g.doc.PassCount(), 1);
}

TEST(MoveRecord, FiveNullMovesAcrossTheOpening)
{
    NewGame g;
    g.doc.PlayNullMoves(58);
    CountingView view;
    g.doc.AddObserver(&view);
    std::vector<StoneColor> seen;
    struct Watch : CDocumentObserver
    {
        CKarvoDoc* doc;
        std::vector<StoneColor>* seen;
        void OnDocumentChanged(DocChange changes) override
        {
            if (RedrawsFor(changes))
                seen->push_back(doc->CellAt(PassPoint));
        }
    } watch;
    watch.doc = &g.doc;
    watch.seen = &seen;
    g.doc.AddObserver(&watch);
    g.doc.PlayNullMoves(5);
    EXPECT_EQ(seen, (std::vector<StoneColor>{1, 2, 1, 2, 3}));
    EXPECT_EQ(view.updates, 5);   // every step redraws on its own
    EXPECT_EQ(g.doc.LastColor(), "花");
    EXPECT_EQ(g.doc.Round(), 31);
}

TEST(MoveRecord, NullMovesToMoveSixty)
{
    NewGame g;
    g.doc.PlayNullToMove60();
    EXPECT_EQ(g.doc.MoveCount(), 60);
    EXPECT_EQ(g.doc.CurrentMove(), 60);
    EXPECT_EQ(g.doc.Round(), 30);
    EXPECT_EQ(g.doc.LastColor(), "白");
    EXPECT_EQ(g.doc.CellAt(PassPoint), Stone::White);
    for (BoardPoint p : g.doc.Moves())
        EXPECT_EQ(p, PassPoint);

    g.doc.SetModifiedFlag(false);
    CountingView view;
    g.doc.AddObserver(&view);
    g.doc.PlayNullToMove60();
    EXPECT_EQ(g.doc.MoveCount(), 60);
    EXPECT_FALSE(g.doc.IsModified());
    EXPECT_EQ(view.updates, 0);

    NewGame h;
    h.doc.PlayNullMoves(59);
    h.doc.PlayNullToMove60();
    EXPECT_EQ(h.doc.MoveCount(), 60);
}

TEST(MoveRecord, PlayStoneOutsideTheBoardIsIgnored)
{
    NewGame g;
    const auto before = GridOf(g.doc);
    for (BoardPoint p : {BoardPoint{0, 5}, {20, 20}, {21, 21}, {-1, 3}, {5, 400}})
        g.doc.PlayStone(p.row, p.col);
    EXPECT_EQ(GridOf(g.doc), before);
    EXPECT_EQ(g.doc.MoveCount(), 0);
    EXPECT_FALSE(g.doc.IsModified());
}

} // namespace
