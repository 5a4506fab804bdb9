#include "GameFixtures.h"
#include "DocTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace {

using Strings = std::vector<std::vector<BoardPoint>>;

// Sets a cell and merges there, as replay does, to build shapes of one colour.
void Put(CKarvoDoc& doc, BoardPoint p, StoneColor c)
{
    CKarvoDocTestAccess::SetCell(doc, p, c);
    doc.MergeStringsAt(p);
}

TEST(StoneStrings, FirstStoneMakesOneStringAndAnotherColourAppends)
{
    NewGame g;
    g.Play({{4, 4}});
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{4, 4}}}));
    g.Play({{4, 5}});   // white beside black
    g.Play({{10, 10}}); // black elsewhere
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{4, 4}}, {{4, 5}}, {{10, 10}}}));
}

TEST(StoneStrings, JoiningThreeStringsKeepsTheAnchorsStringAtTheTail)
{
    NewGame g;
    Put(g.doc, {4, 5}, 1);   // A, up of (5, 5)
    Put(g.doc, {5, 4}, 1);   // B, left
    Put(g.doc, {5, 6}, 1);   // C, right
    Put(g.doc, {9, 9}, 2);   // an unrelated string stays in front
    Put(g.doc, {5, 5}, 1);
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{9, 9}}, {{4, 5}, {5, 4}, {5, 5}, {5, 6}}}));
    EXPECT_EQ(FirstListingIndex(g.doc, {5, 4}), 1);
}

// Of two joining strings of few cells the larger keeps its node, the receiver's or
// the other's; either way the cells of the smaller must be found in the joined string.
TEST(StoneStrings, JoinOfTwoShortStringsListsEveryCellWhicheverIsLarger)
{
    struct Case
    {
        int upCells;     // the receiver: the string up of (5, 5), ending at (4, 5)
        int downCells;   // the absorbed: down of it, starting at (6, 5)
    };
    for (const Case c : {Case{3, 2}, Case{2, 3}, Case{1, 4}, Case{4, 1}}) {
        NewGame g;
        std::vector<BoardPoint> cells;
        for (int i = 0; i < c.upCells; ++i)
            cells.push_back({4, 5 - i});
        for (int i = 0; i < c.downCells; ++i)
            cells.push_back({6, 5 - i});
        for (const BoardPoint p : cells)
            Put(g.doc, p, 1);
        Put(g.doc, {12, 12}, 2);   // stays in front
        ASSERT_EQ(g.doc.Strings().Count(), 3);
        Put(g.doc, {5, 5}, 1);
        cells.push_back({5, 5});
        std::sort(cells.begin(), cells.end(), [](BoardPoint a, BoardPoint b) { return CellIndex(a) < CellIndex(b); });
        const std::string where = std::to_string(c.upCells) + " up, " + std::to_string(c.downCells) + " down";
        EXPECT_EQ(StringsOf(g.doc), (Strings{{{12, 12}}, cells})) << where;
        for (const BoardPoint p : cells)
            EXPECT_EQ(FirstListingIndex(g.doc, p), 1) << where;
        // A stone beside the far end of either side joins the one string.
        Put(g.doc, {4, 5 - c.upCells}, 1);
        Put(g.doc, {6, 5 - c.downCells}, 1);
        EXPECT_EQ(g.doc.Strings().Count(), 2) << where;
    }
}

TEST(StoneStrings, StoneBetweenTwoEndsOfOneStringMovesItToTheTail)
{
    NewGame g;
    Put(g.doc, {4, 5}, 1);
    Put(g.doc, {4, 6}, 1);
    Put(g.doc, {5, 6}, 1);
    Put(g.doc, {6, 6}, 1);
    Put(g.doc, {6, 5}, 1);   // the string bends round (5, 5)
    Put(g.doc, {12, 12}, 2);
    ASSERT_EQ(g.doc.Strings().Count(), 2);
    Put(g.doc, {5, 5}, 1);   // up (4, 5) and down (6, 5) in the same string
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{12, 12}}, {{4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}}}));
}

TEST(StoneStrings, FrameAndSurroundingStonesNeverJoinOrCapture)
{
    NewGame g;
    CKarvoDocTestAccess::SetCell(g.doc, {0, 4}, 1);    // even a stone value in the frame cell above is not looked at...
    CKarvoDocTestAccess::SetCell(g.doc, {0, 4}, 4);    // ...because the frame always holds 4
    Put(g.doc, {1, 4}, 1);
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{1, 4}}}));
    NewGame h;
    for (BoardPoint p : {BoardPoint{9, 10}, {11, 10}, {10, 9}, {10, 11}})
        Put(h.doc, p, 2);
    Put(h.doc, {10, 10}, 1);
    EXPECT_EQ(h.doc.Strings().Count(), 5);
    EXPECT_EQ(h.doc.CellAt({10, 10}), 1);
}

TEST(StoneStrings, RemovalEmptiesOnlyTheStringsThatListThePoint)
{
    NewGame g;
    Put(g.doc, {5, 5}, 1);
    Put(g.doc, {5, 6}, 1);
    Put(g.doc, {4, 5}, 2);
    Put(g.doc, {6, 5}, 2);
    g.doc.RemoveStringAt({5, 6});
    EXPECT_EQ(g.doc.CellAt({5, 5}), 0);
    EXPECT_EQ(g.doc.CellAt({5, 6}), 0);
    EXPECT_EQ(g.doc.CellAt({4, 5}), 2);
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{4, 5}}, {{6, 5}}}));
    const auto before = StringsOf(g.doc);
    g.doc.RemoveStringAt({5, 5});   // empty point: nothing
    g.doc.RemoveStringAt({15, 15});
    EXPECT_EQ(StringsOf(g.doc), before);
}

TEST(StoneStrings, PointPlayedAgainAfterRemovalIsListedTwiceAfterReplay)
{
    NewGame g;
    g.Play({{5, 5}, {1, 1}, {5, 6}});   // black string (5,5)-(5,6); white (1,1)
    g.doc.RemoveStringAt({5, 5});
    g.Play({{5, 5}});                    // move 4: white at the same point
    ASSERT_EQ(g.doc.CellAt({5, 5}), Stone::White);
    g.doc.StepBack();
    g.doc.StepForward();
    EXPECT_EQ(g.doc.CellAt({5, 6}), Stone::Black);   // removed by hand, back after replay
    EXPECT_EQ(g.doc.CellAt({5, 5}), Stone::White);
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{1, 1}}, {{5, 5}, {5, 6}}, {{5, 5}}}));
    g.doc.RemoveStringAt({5, 5});
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{1, 1}}}));
    EXPECT_EQ(g.doc.CellAt({5, 6}), Stone::Empty);
}

TEST(StoneStrings, PassesAndNullMovesAtThePassPoint)
{
    NewGame g;
    g.doc.PlayPass();                 // PassPoint still 4: anchor (20, 21) listed by nobody
    EXPECT_TRUE(g.doc.Strings().IsEmpty());
    g.Play({{3, 3}});
    g.doc.PlayPass();
    EXPECT_EQ(g.doc.Strings().Count(), 1);
    g.doc.PlayNullMoves(1);
    // Where a string of the pass point alone stands among the others no search
    // can tell: it lists no other cell.
    auto strings = StringsOf(g.doc);
    std::sort(strings.begin(), strings.end());
    EXPECT_EQ(strings, (Strings{{{3, 3}}, {PassPoint}}));
    g.doc.PlayPass();
    g.doc.PlayPass();
    EXPECT_EQ(g.doc.Strings().Count(), 4);
    EXPECT_EQ(g.doc.StringAt(PassPoint), (std::vector<BoardPoint>{PassPoint}));
    EXPECT_EQ(g.doc.StringAt({3, 3}), (std::vector<BoardPoint>{{3, 3}}));
    g.doc.RemoveStringAt(PassPoint);   // all three at once
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{3, 3}}}));
}

// Strings of one cell played again and again in a row are held together; joins and
// removals still see each of them.
TEST(StoneStrings, RepeatedOneCellStringsStaySeparateStrings)
{
    NewGame g;
    for (int i = 0; i < 5; ++i)
        Put(g.doc, {5, 5}, 1 + i % 2);   // five strings listing only (5, 5)
    Put(g.doc, {9, 9}, 3);
    ASSERT_EQ(g.doc.Strings().Count(), 6);
    Put(g.doc, {5, 6}, 1);   // joins the first of them, which moves to the tail
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{5, 5}}, {{5, 5}}, {{5, 5}}, {{5, 5}}, {{9, 9}}, {{5, 5}, {5, 6}}}));
    Put(g.doc, {4, 5}, 1);   // its anchor (5, 5) is listed first by the second string
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{5, 5}}, {{5, 5}}, {{5, 5}}, {{9, 9}}, {{5, 5}, {5, 6}}, {{4, 5}, {5, 5}}}));
    Put(g.doc, {5, 5}, 3);   // another string of (5, 5) alone at the tail
    EXPECT_EQ(g.doc.Strings().Count(), 7);
    g.doc.RemoveStringAt({5, 5});
    EXPECT_EQ(StringsOf(g.doc), (Strings{{{9, 9}}}));
    EXPECT_EQ(g.doc.CellAt({5, 6}), Stone::Empty);
    EXPECT_EQ(g.doc.CellAt({4, 5}), Stone::Empty);
}

// One cell listed by hundreds of strings, each in turn the first one a join takes:
// every join must find the oldest that is left.
TEST(StoneStrings, ACrowdedCellGivesUpItsStringsOldestFirst)
{
    NewGame g;
    constexpr int kStrings = 300;
    for (int i = 0; i < kStrings; ++i) {
        Put(g.doc, {5, 5}, 1);
        Put(g.doc, {15, 15}, 1);   // keeps the strings of (5, 5) apart
    }
    for (int i = 0; i < kStrings; ++i) {
        Put(g.doc, {5, 6}, 1);
        // The strings of (15, 15) that stood between the joined ones now lead.
        ASSERT_EQ(FirstListingIndex(g.doc, {5, 5}), i + 1) << "join " << i;
    }
    EXPECT_EQ(g.doc.Strings().Count(), 2 * kStrings);
}

} // namespace

namespace {

// Every string head to tail as its cells, and the first string listing each cell.
std::string Listing(CStoneStrings& strings)
{
    std::string out;
    const auto order = strings.Order();
    for (const auto id : order) {
        out += '{';
        strings.CellsOf(id).ForEach([&](int cell) { out += std::to_string(cell) + ' '; });
        out += '}';
    }
    out += " first:";
    for (int cell = 0; cell < kGridCells; ++cell) {
        const auto id = strings.FirstListing(PointOfCell(cell));
        out += ' ' + std::to_string(id == CStoneStrings::kNone ? -1 : std::find(order.begin(), order.end(), id) - order.begin());
    }
    return out;
}

std::array<StoneColor, kGridCells> ResetGrid()
{
    std::array<StoneColor, kGridCells> grid;
    for (int cell = 0; cell < kGridCells; ++cell)
        grid[cell] = ResetValueOf(cell / kGridSize, cell % kGridSize);
    return grid;
}

// A record crowding a corner of the board, with passes, points far apart and
// points played several times running: nShots shots, some repeated.
std::vector<BoardPoint> CrowdedRecord(std::mt19937& rng, int nShots)
{
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<BoardPoint> record;
    for (int i = 0; i < nShots; ++i) {
        const int kind = in(0, 9);
        const BoardPoint p = kind < 5 ? BoardPoint{in(1, 5), in(1, 5)} : kind < 7 ? PassPoint : BoardPoint{in(1, 19), in(1, 19)};
        for (int repeat = kind == 9 ? in(2, 6) : 1; repeat > 0; --repeat)
            record.push_back(p);
    }
    return record;
}

// Strings rebuilt from an image answer every later join, search and removal as
// the strings it was saved from: runs of one cell, crowded cells' heaps and
// strings of many cells included.
TEST(StoneStrings, RebuiltFromAnImageTheyPlayOnAlike)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const std::vector<BoardPoint> record = CrowdedRecord(rng, 600);
        const auto half = static_cast<std::int32_t>(record.size() / 2);
        const auto end = static_cast<std::int32_t>(record.size());
        auto grid = ResetGrid();
        CStoneStrings saved;
        CStoneStrings rebuilt;
        for (CStoneStrings* s : {&saved, &rebuilt})
            if (seed % 2)
                s->SetListLimit(2);
        saved.PlaceAndMerge(grid.data(), record.data(), 0, half);
        rebuilt.LoadImage(saved.SaveImage());
        ASSERT_EQ(Listing(rebuilt), Listing(saved)) << "seed " << seed;
        auto gridOfRebuilt = grid;
        saved.PlaceAndMerge(grid.data(), record.data(), half, end);
        rebuilt.PlaceAndMerge(gridOfRebuilt.data(), record.data(), half, end);
        ASSERT_EQ(Listing(rebuilt), Listing(saved)) << "seed " << seed;
        for (int i = 0; i < 5; ++i) {
            const BoardPoint p{in(1, 5), in(1, 5)};
            ASSERT_EQ(rebuilt.RemoveListing(p), saved.RemoveListing(p)) << "seed " << seed;
        }
        ASSERT_EQ(Listing(rebuilt), Listing(saved)) << "seed " << seed;
    }
}

// Removals undone give back strings that answer every search, join and removal
// as those never removed: crowded cells' heaps searched (and so tidied) between
// the removals, runs, the pass point's counted strings, strings of many cells,
// and the same removals undone again and again.
TEST(StoneStrings, RemovalsUndoneAnswerAsIfNeverMade)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const std::vector<BoardPoint> record = CrowdedRecord(rng, 500);
        const auto half = static_cast<std::int32_t>(record.size() / 2);
        const auto end = static_cast<std::int32_t>(record.size());
        auto grid = ResetGrid();
        auto gridOfUntouched = grid;
        CStoneStrings undone;
        CStoneStrings untouched;
        for (CStoneStrings* s : {&undone, &untouched})
            s->SetListLimit(seed % 3 == 0 ? 1 : seed % 3 == 1 ? 3 : 8);
        undone.PlaceAndMerge(grid.data(), record.data(), 0, half);
        untouched.PlaceAndMerge(gridOfUntouched.data(), record.data(), 0, half);
        const std::string before = Listing(untouched);
        for (int cycle = 0; cycle < 3; ++cycle) {
            undone.KeepRemovalsUndoable();
            for (int i = in(1, 6); i > 0; --i) {
                undone.RemoveListing(in(0, 5) == 0 ? PassPoint : BoardPoint{in(1, 5), in(1, 5)});
                if (in(0, 1))
                    Listing(undone);   // searches tidy the heaps between removals
            }
            ASSERT_TRUE(undone.UndoRemovals()) << "seed " << seed;
            ASSERT_FALSE(undone.CanUndoRemovals());
            ASSERT_EQ(Listing(undone), before) << "seed " << seed << " cycle " << cycle;
        }
        undone.PlaceAndMerge(grid.data(), record.data(), half, end);
        untouched.PlaceAndMerge(gridOfUntouched.data(), record.data(), half, end);
        ASSERT_EQ(Listing(undone), Listing(untouched)) << "seed " << seed;
        for (int i = 0; i < 5; ++i) {
            const BoardPoint p{in(1, 5), in(1, 5)};
            ASSERT_EQ(undone.RemoveListing(p), untouched.RemoveListing(p)) << "seed " << seed;
        }
        ASSERT_EQ(Listing(undone), Listing(untouched)) << "seed " << seed;
    }
}

// Only removals can be undone: after a join, a clear or an image loaded there
// is nothing to undo, and the strings stay as they are.
TEST(StoneStrings, NothingButRemovalsIsUndone)
{
    const std::vector<BoardPoint> record = {{3, 3}, {9, 9}, {3, 4}, {9, 10}, {4, 3}};
    using Change = void (*)(CStoneStrings&, StoneColor*);
    const struct
    {
        const char* name;
        Change change;
    } cases[] = {
        {"a join", [](CStoneStrings& s, StoneColor* grid) {
             grid[CellIndex({5, 3})] = Stone::Black;
             s.MergeAt(grid, {5, 3});
         }},
        {"a stretch of a record", [](CStoneStrings& s, StoneColor* grid) {
             const BoardPoint outside{30, 30};
             s.PlaceAndMerge(grid, &outside, 0, 1);
         }},
        {"a clear", [](CStoneStrings& s, StoneColor*) { s.Clear(); }},
        {"an image loaded", [](CStoneStrings& s, StoneColor*) { s.LoadImage(s.SaveImage()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = ResetGrid();
        CStoneStrings strings;
        EXPECT_FALSE(strings.UndoRemovals());
        strings.PlaceAndMerge(grid.data(), record.data(), 0, static_cast<std::int32_t>(record.size()));
        strings.KeepRemovalsUndoable();
        strings.RemoveListing({3, 3});
        c.change(strings, grid.data());
        const std::string after = Listing(strings);
        EXPECT_FALSE(strings.CanUndoRemovals());
        EXPECT_FALSE(strings.UndoRemovals());
        EXPECT_EQ(Listing(strings), after);
    }
}

} // namespace
