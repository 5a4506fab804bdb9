// Going to a move against stepping there one move at a time.
#include "GameFixtures.h"
#include "DocTestAccess.h"
#include "RecordBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Everything the views show of a position, and what stepping may leave behind.
void ExpectSamePosition(CKarvoDoc& a, CKarvoDoc& b)
{
    EXPECT_EQ(GridOf(a), GridOf(b));
    EXPECT_EQ(StringsOf(a), StringsOf(b));
    EXPECT_EQ(a.CurrentMove(), b.CurrentMove());
    EXPECT_EQ(a.Round(), b.Round());
    EXPECT_EQ(a.LastColor(), b.LastColor());
    EXPECT_EQ(a.LastX(), b.LastX());
    EXPECT_EQ(a.LastY(), b.LastY());
    EXPECT_EQ(a.PassCount(), b.PassCount());
    EXPECT_EQ(a.JustPassed(), b.JustPassed());
    EXPECT_EQ(a.Moves(), b.Moves());
}

void StepTo(CKarvoDoc& doc, std::int32_t n)
{
    while (doc.CurrentMove() > n)
        doc.StepBack();
    while (doc.CurrentMove() < n)
        doc.StepForward();
}

// Two copies of a game: played (stones, passes, null moves) or loaded, then
// brought to from. The second keeps a replayed grid every three entries, with
// its strings, and reads the record from its file, replaying as it reads; the
// first keeps nothing on records this short.
struct Twins
{
    NewGame a, b;
    Twins(const std::vector<BoardPoint>& record, bool bPlayed, std::int32_t from)
    {
        b.doc.SetReplaySpacing(3, 1 << 12);
        for (NewGame* g : {&a, &b}) {
            if (bPlayed) {
                for (BoardPoint p : record) {
                    if (p == PassPoint)
                        g->doc.PlayPass();
                    else if (g->doc.CellAt(p) == Stone::Empty)
                        g->doc.PlayStone(p.row, p.col);
                    else
                        g->doc.PlayNullMoves(1);
                }
            } else if (g == &a) {
                g->doc.LoadRecord(record);   // as a file may hold it: any pair of integers
                g->doc.GoToEnd();
            } else {
                const std::vector<std::uint8_t> bytes = SaveRecord(a.doc);
                EXPECT_TRUE(LoadRecord(g->doc, bytes.data(), bytes.size()));
                g->doc.GoToEnd();
            }
            StepTo(g->doc, from);
        }
    }
};

std::vector<BoardPoint> RandomRecord(std::mt19937& random, int n, bool bOdd)
{
    std::uniform_int_distribution<int> board(1, 19), kind(0, 9), odd(-3, 25);
    std::vector<BoardPoint> record;
    for (int i = 0; i < n; ++i) {
        const int k = kind(random);
        if (bOdd && k < 3)
            record.push_back({odd(random), odd(random)});   // frame cells and points outside the grid
        else if (k == 3)
            record.push_back(PassPoint);
        else
            record.push_back({board(random), board(random)});
    }
    return record;
}

TEST(GoToMove, LeavesWhatSteppingLeaves)
{
    std::mt19937 random(15);
    for (int round = 0; round < 40; ++round) {
        const bool bOdd = round % 2 == 1;
        const int n = 1 + static_cast<int>(random() % 90);
        const auto record = RandomRecord(random, n, bOdd);
        const int middle = n / 2;
        for (int from : {0, 1, middle, n - 1, n}) {
            for (int to : {0, 1, middle, n - 1, n}) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " entries, from " << from << " to " << to);
                Twins t(record, !bOdd, from);
                StepTo(t.a.doc, to);
                t.b.doc.GoToMove(to);
                ExpectSamePosition(t.a.doc, t.b.doc);
            }
        }
    }
}

// Positions with nothing in the grid before them keep the last move of an
// entry further on, as the steps back over it set it.
TEST(GoToMove, EntriesOutsideTheGridBeforeTheTarget)
{
    const std::vector<BoardPoint> record = {{-1, 5}, {40, 2}, {3, 3}, {7, 7}, {-9, 0}};
    for (int from = 0; from <= 5; ++from)
        for (int to = 0; to <= 5; ++to) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            Twins t(record, false, from);
            StepTo(t.a.doc, to);
            t.b.doc.GoToMove(to);
            ExpectSamePosition(t.a.doc, t.b.doc);
        }
}

TEST(GoToMove, OutOfRangeIsClampedAndAnEmptyRecordStaysPut)
{
    Twins t({{4, 4}, {5, 5}, {6, 6}}, true, 1);
    t.b.doc.GoToMove(99);
    EXPECT_EQ(t.b.doc.CurrentMove(), 3);
    t.b.doc.GoToMove(-4);
    EXPECT_EQ(t.b.doc.CurrentMove(), 0);

    NewGame empty;
    empty.doc.GoToMove(5);
    EXPECT_EQ(empty.doc.CurrentMove(), 0);
    EXPECT_EQ(empty.doc.Round(), 0);
}

TEST(RecordRevision, CountsMovesMadeOnly)
{
    NewGame g;
    const auto start = g.doc.RecordRevision();
    g.doc.PlayStone(4, 4);
    g.doc.PlayPass();
    g.doc.PlayNullMoves(3);
    EXPECT_EQ(g.doc.RecordRevision(), start + 5);
    g.doc.StepBack();
    g.doc.GoToStart();
    g.doc.GoToEnd();
    g.doc.RemoveStringAt({4, 4});
    EXPECT_EQ(g.doc.RecordRevision(), start + 5);
    g.doc.StepBack();
    g.doc.PlayStone(10, 10);   // a cut
    EXPECT_EQ(g.doc.RecordRevision(), start + 6);
}

} // namespace
