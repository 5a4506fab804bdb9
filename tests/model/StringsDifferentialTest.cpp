// The real game against the plain list transcription in ReferenceStrings, on random
// play and random records: every observable result must agree.
#include "ReferenceComparison.h"
#include "DocTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

// A fatal assertion leaves only this helper, not the test that called it. The callers therefore
// ask HasFatalFailure() right afterwards and return, since playing on from two positions that
// already differ would bury the first difference under later ones.
void ExpectSameState(CKarvoDoc& doc, const CReferenceGame& ref, bool everySearch, const std::string& where)
{
    ASSERT_EQ(DifferenceFromReference(doc, ref, everySearch), "") << where;
}

// Points drawn mostly from a small corner so strings meet, join and repeat often,
// with the pass point, frame cells and a few points outside the grid mixed in.
BoardPoint RandomEntry(std::mt19937& rng, bool outsideToo)
{
    // The share of each kind is the width of its band: 60 in 100 fall in the 6 by 6 corner, 15
    // anywhere on the board, 13 are passes, 8 lie on the frame and 4 anywhere from -3 to 25. With
    // outsideToo false those last 4 go to the frame as well, making it 12.
    const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
    // Callers of this lambda draw both coordinates inside braces, which evaluate left to right. As
    // arguments of a plain function call the order would be open, and a seed could give mirrored
    // points under another compiler.
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (kind < 60)
        return {in(1, 6), in(1, 6)};
    if (kind < 75)
        return {in(1, 19), in(1, 19)};
    if (kind < 88)
        return PassPoint;
    if (kind < 96 || !outsideToo) {
        // The index edge picks row 0, 20 or 21 with a free column, or a free row with column 0, 20
        // or 21. With along 7, edge 1 gives (20, 7) and edge 3 gives (7, 0), (7, 20) or (7, 21).
        const int edge = in(0, 3);
        const int along = in(0, 21);
        const int rows[4] = {0, 20, 21, along};
        const int cols[4] = {along, along, along, in(0, 1) ? 0 : in(20, 21)};
        return {rows[edge], cols[edge]};
    }
    return {in(-3, 25), in(-3, 25)};
}

// Seeds 1, 5, 9, ... compact the string storage before every join, 3, 7, ... as soon as
// half the nodes are unused; even seeds keep the default. Independently, every third
// seed turns a cell's listing into a heap past one entry, the next past three.
void UseSeedsCompaction(CKarvoDoc& doc, unsigned seed)
{
    if (seed % 2 == 1)
        CKarvoDocTestAccess::Strings(doc).SetCompactionSlack(seed % 4 == 1 ? -(std::int64_t{1} << 40) : 0);
    if (seed % 3 != 2)
        CKarvoDocTestAccess::Strings(doc).SetListLimit(seed % 3 == 0 ? 1 : 3);
}

// Independently of the compaction, by seed: a replayed grid kept every 1, 2, 3
// or 7 entries (every fifth seed keeps the default, which short games never
// reach), with strings kept beside every grid, never, or where two bytes an
// entry pay for them.
void UseSeedsSpacing(CKarvoDoc& doc, unsigned seed)
{
    static constexpr int kGridEntries[] = {1, 2, 3, 7};
    static constexpr int kStringsShare[] = {1 << 12, 0, 2};
    if (seed % 5 != 0)
        doc.SetReplaySpacing(kGridEntries[seed % 5 - 1], kStringsShare[seed / 5 % 3]);
}

// A new game with the seed's settings, and the reference, given the record
// and gone to its end.
void LoadAtTheEnd(CKarvoDoc& doc, CReferenceGame& ref, const std::vector<BoardPoint>& record, unsigned seed)
{
    doc.OnNewDocument();
    UseSeedsCompaction(doc, seed);
    UseSeedsSpacing(doc, seed);
    doc.LoadRecord(record);
    ref.moves = record;
    doc.GoToEnd();
    ref.GoToEnd();
}

TEST(StringsDifferential, RandomPlayRemovalsAndNavigation)
{
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        CKarvoDoc doc;
        doc.OnNewDocument();
        UseSeedsCompaction(doc, seed);
        UseSeedsSpacing(doc, seed);
        CReferenceGame ref;
        for (int step = 0; step < 160; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 99)(rng);
            std::ostringstream what;
            what << "seed " << seed << " step " << step << " op " << op;
            if (op < 50) {
                BoardPoint p = RandomEntry(rng, false);
                if (IsOnBoard(p) && doc.CellAt(p) == Stone::Empty) {
                    doc.PlayStone(p.row, p.col);
                    ref.PlayStone(p.row, p.col);
                }
            } else if (op < 62) {
                const BoardPoint p{std::uniform_int_distribution<int>(1, 7)(rng), std::uniform_int_distribution<int>(1, 7)(rng)};
                doc.RemoveStringAt(p);
                ref.Remove(p);
            } else if (op < 68) {
                doc.PlayPass();
                ref.PlayPass();
            } else if (op < 73) {
                const int k = std::uniform_int_distribution<int>(1, 3)(rng);
                doc.PlayNullMoves(k);
                for (int i = 0; i < k; ++i)
                    ref.PlayNull();
            } else if (op < 85) {
                doc.StepBack();
                ref.StepBack();
            } else if (op < 93) {
                doc.StepForward();
                ref.StepForward();
            } else if (op < 96) {
                doc.GoToStart();
                ref.GoToStart();
            } else {
                doc.GoToEnd();
                ref.GoToEnd();
            }
            ExpectSameState(doc, ref, step % 8 == 0, what.str());
            if (HasFatalFailure())
                return;
        }
        ExpectSameState(doc, ref, true, "seed " + std::to_string(seed) + " end");
        if (HasFatalFailure())
            return;
    }
}

TEST(StringsDifferential, RandomRecordsReplayedWithRemovalsBetween)
{
    for (unsigned seed = 1000; seed < 1060; ++seed) {
        std::mt19937 rng(seed);
        const int length = std::uniform_int_distribution<int>(1, 1500)(rng);
        std::vector<BoardPoint> record;
        for (int i = 0; i < length; ++i)
            record.push_back(RandomEntry(rng, true));
        CKarvoDoc doc;
        CReferenceGame ref;
        LoadAtTheEnd(doc, ref, record, seed);
        ExpectSameState(doc, ref, true, "seed " + std::to_string(seed) + " end of record");
        if (HasFatalFailure())
            return;
        for (int round = 0; round < 6; ++round) {
            const BoardPoint p{std::uniform_int_distribution<int>(1, 6)(rng), std::uniform_int_distribution<int>(1, 6)(rng)};
            doc.RemoveStringAt(p);
            ref.Remove(p);
            const int back = std::uniform_int_distribution<int>(0, 3)(rng);
            for (int i = 0; i < back; ++i) {
                doc.StepBack();
                ref.StepBack();
            }
            doc.StepForward();
            ref.StepForward();
            ExpectSameState(doc, ref, true, "seed " + std::to_string(seed) + " round " + std::to_string(round));
            if (HasFatalFailure())
                return;
        }
    }
}

// Removals by hand at a replayed position, searches between them, then a way
// out of it (a step back and on again, Ctrl+G back or ahead, Home then End, a
// step forward that keeps them), then play, removals and searches again: the
// position left is kept as replayed, and whatever is built from it later is
// the replay.
TEST(StringsDifferential, RemovalsThenNavigationThenPlay)
{
    for (unsigned seed = 2000; seed < 2030; ++seed) {
        std::mt19937 rng(seed);
        auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::vector<BoardPoint> record;
        for (int i = in(1, 400); i > 0; --i)
            record.push_back(RandomEntry(rng, true));
        CKarvoDoc doc;
        CReferenceGame ref;
        LoadAtTheEnd(doc, ref, record, seed);
        // Near the current move: the reference steps there one move at a time.
        auto near = [&] { return in(std::max(0, doc.CurrentMove() - 24), std::min(doc.MoveCount(), doc.CurrentMove() + 24)); };
        for (int round = 0; round < 8; ++round) {
            const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round);
            if (in(0, 1)) {
                // Removals at a position inside the record, replayed.
                const int at = near();
                doc.GoToMove(at);
                while (ref.currentMove > at)
                    ref.StepBack();
                while (ref.currentMove < at)
                    ref.StepForward();
            }
            for (int i = in(1, 4); i > 0; --i) {
                const BoardPoint p = in(0, 7) == 0 ? PassPoint : BoardPoint{in(1, 6), in(1, 6)};
                doc.RemoveStringAt(p);
                ref.Remove(p);
                ExpectSameState(doc, ref, in(0, 2) == 0, where + " removal");
                if (HasFatalFailure())
                    return;
            }
            const int way = in(0, 4);
            const int target = near();
            if (way == 0) {
                // Back and on again: strings built from the position left.
                doc.StepBack();
                ref.StepBack();
                doc.StepForward();
                ref.StepForward();
                ExpectSameState(doc, ref, in(0, 1) == 0, where + " back and on");
                doc.GoToMove(target);
                while (ref.currentMove > target)
                    ref.StepBack();
                doc.GoToEnd();
                ref.GoToEnd();
            } else if (way == 1 || way == 2) {
                doc.GoToMove(target);
                while (ref.currentMove > target)
                    ref.StepBack();
                while (ref.currentMove < target)
                    ref.StepForward();
            } else if (way == 3) {
                doc.GoToStart();
                ref.GoToStart();
                doc.GoToEnd();
                ref.GoToEnd();
            } else {
                doc.StepForward();
                ref.StepForward();
            }
            ExpectSameState(doc, ref, in(0, 1) == 0, where + " way " + std::to_string(way));
            for (int i = in(0, 3); i > 0; --i) {
                const int op = in(0, 9);
                if (op < 5) {
                    const BoardPoint p{in(1, 7), in(1, 7)};
                    if (doc.CellAt(p) == Stone::Empty) {
                        doc.PlayStone(p.row, p.col);
                        ref.PlayStone(p.row, p.col);
                    }
                } else if (op < 7) {
                    const BoardPoint p{in(1, 6), in(1, 6)};
                    doc.RemoveStringAt(p);
                    ref.Remove(p);
                } else if (op < 8) {
                    doc.PlayPass();
                    ref.PlayPass();
                } else {
                    doc.StepBack();
                    ref.StepBack();
                }
                ExpectSameState(doc, ref, in(0, 1) == 0, where + " then op " + std::to_string(op));
                if (HasFatalFailure())
                    return;
            }
            if (in(0, 2) == 0) {
                doc.GoToEnd();
                ref.GoToEnd();
            }
            ExpectSameState(doc, ref, true, where + " end");
            if (HasFatalFailure())
                return;
        }
    }
}

// One cell played again and again with other strings between, so that its
// strings of it alone are one run with gaps once the cell is crowded, taken
// from the front now and then by a stone beside it; then removals there and
// beside it, navigation (strings built from kept and parked ones, compacted
// as the seed says), and stones on the cell again.
TEST(StringsDifferential, OneCellPlayedAgainAndAgainWithJoinsBetween)
{
    for (unsigned seed = 3000; seed < 3048; ++seed) {
        std::mt19937 rng(seed);
        auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const BoardPoint hot{in(2, 5), in(2, 5)};
        const BoardPoint other{hot.row + 4, hot.col};   // a second crowded cell, its runs between
        const BoardPoint beside[] = {{hot.row - 1, hot.col}, {hot.row, hot.col + 1}, {hot.row + 1, hot.col}};
        std::vector<BoardPoint> record;
        for (int i = in(20, 320); i > 0; --i) {
            const int kind = in(0, 19);
            record.push_back(kind < 8    ? hot
                             : kind < 10 ? beside[in(0, 2)]
                             : kind < 13 ? other
                             : kind < 16 ? BoardPoint{in(12, 19), in(12, 19)}
                             : kind < 18 ? PassPoint
                                         : BoardPoint{hot.row, hot.col - 1});
        }
        CKarvoDoc doc;
        CReferenceGame ref;
        LoadAtTheEnd(doc, ref, record, seed);
        const std::string at = "seed " + std::to_string(seed);
        ExpectSameState(doc, ref, true, at + " end of record");
        if (HasFatalFailure())
            return;
        for (int round = 0; round < 6; ++round) {
            const std::string where = at + " round " + std::to_string(round);
            const int way = in(0, 3);
            if (way == 0) {
                doc.StepBack();
                ref.StepBack();
            } else if (way == 1) {
                const int target = in(std::max(0, doc.CurrentMove() - 30), doc.CurrentMove());
                doc.GoToMove(target);
                while (ref.currentMove > target)
                    ref.StepBack();
            } else if (way == 2) {
                doc.GoToEnd();
                ref.GoToEnd();
            }
            ExpectSameState(doc, ref, in(0, 1) == 0, where + " way " + std::to_string(way));
            for (const BoardPoint p : {hot, in(0, 1) ? other : beside[in(0, 2)]}) {
                doc.RemoveStringAt(p);
                ref.Remove(p);
                ExpectSameState(doc, ref, in(0, 1) == 0, where + " removal");
            }
            for (int i = in(0, 4); i > 0; --i) {
                const BoardPoint p = in(0, 2) ? hot : beside[in(0, 2)];
                if (doc.CellAt(p) == Stone::Empty) {
                    doc.PlayStone(p.row, p.col);
                    ref.PlayStone(p.row, p.col);
                }
                doc.RemoveStringAt(hot);
                ref.Remove(hot);
            }
            ExpectSameState(doc, ref, true, where + " end");
            if (HasFatalFailure())
                return;
        }
    }
}

// Strings of the pass point alone are counted until the frame beside it takes one
// in or the pass point joins a frame string; from then on, and in strings rebuilt
// from kept ones on either side of that, every search of it finds what the list
// finds. Records of passes and frame entries, replayed with strings kept at every
// entry, stepped back over and played on.
TEST(StringsDifferential, PassStringsMeetTheFrameBesideThePassPoint)
{
    const BoardPoint up{20, 21}, left{21, 20};
    const std::vector<std::vector<BoardPoint>> records = {
        {PassPoint, {1, 1}, up},                              // the first pass string takes the frame cell in
        {PassPoint, PassPoint, PassPoint, {1, 1}, left, PassPoint, PassPoint},
        {up, {1, 1}, PassPoint, {2, 2}, PassPoint, PassPoint},   // the pass point joins the frame's string
        {PassPoint, {1, 1}, PassPoint, up, PassPoint, left, PassPoint, {2, 2}, PassPoint, {20, 20}, left},
        {{19, 21}, PassPoint, up, PassPoint, {2, 2}, left, PassPoint, PassPoint, up},
    };
    for (std::size_t r = 0; r < records.size(); ++r) {
        const int length = static_cast<int>(records[r].size());
        for (int spacing = 1; spacing <= 4; ++spacing) {
            for (int n = length - 1; n >= 0; --n) {
                const std::string where = "record " + std::to_string(r) + " spacing " + std::to_string(spacing);
                CKarvoDoc doc;
                doc.OnNewDocument();
                doc.SetReplaySpacing(spacing, 1 << 12);
                CReferenceGame ref;
                doc.LoadRecord(records[r]);
                ref.moves = records[r];
                doc.GoToEnd();
                ref.GoToEnd();
                ExpectSameState(doc, ref, true, where + " end");
                doc.GoToMove(n);   // as stepping back one at a time
                for (int i = n; i < length; ++i)
                    ref.StepBack();
                ExpectSameState(doc, ref, true, where + " at " + std::to_string(n));
                doc.PlayPass();
                ref.PlayPass();
                doc.PlayNullMoves(1);
                ref.PlayNull();
                ExpectSameState(doc, ref, true, where + " played on from " + std::to_string(n));
                doc.RemoveStringAt(PassPoint);
                ref.Remove(PassPoint);
                ExpectSameState(doc, ref, true, where + " pass point removed at " + std::to_string(n));
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// Passes played at the end of a replayed position, then a way back and on
// again: the strings left by passes that changed none are kept as the replay
// before them, and those of passes that did (a frame cell beside the pass
// point played, the pass point coloured by a null move) are not.
TEST(StringsDifferential, PassesAtAReplayedPositionThenBackAndOn)
{
    const BoardPoint up{20, 21}, left{21, 20};
    const std::vector<std::vector<BoardPoint>> records = {
        {{3, 3}, {3, 4}, {4, 3}, {9, 9}},
        {{3, 3}, up, left, {4, 4}},          // no frame cell beside it holds 4: a pass adds a string
        {{3, 3}, PassPoint, {4, 4}},         // the pass point coloured
        {{3, 3}, up, {4, 4}, PassPoint, left},
        // The pass point joined the white frame cell's string, which a pass
        // (move 7, while the cell is white) moves to the tail.
        {{3, 3}, up, {9, 9}, PassPoint, {4, 4}, {10, 10}},
    };
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (int passes = 1; passes <= 3; ++passes) {
            for (int way = 0; way < 3; ++way) {
                const std::string where = "record " + std::to_string(r) + ", " + std::to_string(passes) + " passes, way " +
                                          std::to_string(way);
                CKarvoDoc doc;
                CReferenceGame ref;
                // The program's own settings, which the parked strings must share to be used.
                constexpr unsigned kDefaultSettings = 20;
                LoadAtTheEnd(doc, ref, records[r], kDefaultSettings);
                ExpectSameState(doc, ref, true, where + " end");   // builds the strings
                for (int i = 0; i < passes; ++i) {
                    doc.PlayPass();
                    ref.PlayPass();
                }
                ExpectSameState(doc, ref, true, where + " passed");
                if (way == 0) {
                    doc.StepBack();
                    ref.StepBack();
                } else {
                    const int target = way == 1 ? doc.CurrentMove() - passes : doc.CurrentMove() - 1;
                    doc.GoToMove(target);
                    while (ref.currentMove > target)
                        ref.StepBack();
                }
                // Unbuilt, so that the way on builds them from what was kept.
                ExpectSameState(doc, ref, false, where + " back");
                doc.GoToEnd();
                ref.GoToEnd();
                ExpectSameState(doc, ref, true, where + " on again");
                doc.RemoveStringAt({3, 3});
                ref.Remove({3, 3});
                ExpectSameState(doc, ref, true, where + " removal");
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// The comparison these tests and the record fuzzer rest on names each kind of
// difference, and only real ones.
TEST(StringsDifferential, TheComparisonNamesTheFirstDifference)
{
    using Change = void (*)(CKarvoDoc&, CReferenceGame&);
    const struct
    {
        const char* name;
        Change change;
        const char* says;
    } cases[] = {
        {"nothing", [](CKarvoDoc&, CReferenceGame&) {}, ""},
        {"a repeated point", [](CKarvoDoc&, CReferenceGame& r) { r.strings.front().push_back({3, 3}); }, ""},
        {"a cell", [](CKarvoDoc& d, CReferenceGame&) { CKarvoDocTestAccess::SetCell(d, {9, 9}, Stone::Third); },
         "cell (9, 9) holds 3, the reference's 0"},
        {"an entry", [](CKarvoDoc&, CReferenceGame& r) { r.moves[1] = {5, 5}; },
         "record entry 1 is (3, 4), the reference's (5, 5)"},
        {"the record's length", [](CKarvoDoc&, CReferenceGame& r) { r.moves.pop_back(); },
         "the record's length is 7, the reference's 6"},
        {"the round", [](CKarvoDoc& d, CReferenceGame&) { CKarvoDocTestAccess::SetRound(d, 9); }, "the round is 9, the reference's 4"},
        {"the last colour", [](CKarvoDoc&, CReferenceGame& r) { r.lastColor = "白"; },
         "the last colour is \"黑\", the reference's \"白\""},
        {"a string's points", [](CKarvoDoc&, CReferenceGame& r) { r.strings.back().push_back({9, 9}); },
         "the number of strings listing more than the pass point is 3, the reference's 4"},
        {"the order", [](CKarvoDoc&, CReferenceGame& r) { r.strings.splice(r.strings.end(), r.strings, r.strings.begin()); },
         "string 0 of those listing more than the pass point lists {(3, 3) (4, 3)}, the reference's {(3, 4) (4, 4)}"},
        // No search but one of the pass point meets a string of it alone.
        {"a pass string's place", [](CKarvoDoc&, CReferenceGame& r) { r.strings.splice(r.strings.begin(), r.strings, std::prev(r.strings.end())); },
         ""},
        {"a pass string fewer", [](CKarvoDoc&, CReferenceGame& r) { r.strings.pop_back(); r.strings.push_back({{9, 9}}); },
         "the number of strings listing more than the pass point is 3, the reference's 4"},
        {"a string fewer", [](CKarvoDoc&, CReferenceGame& r) { r.strings.pop_back(); },
         "the number of strings is 4, the reference's 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKarvoDoc doc;
        doc.OnNewDocument();
        CReferenceGame ref;
        for (BoardPoint p : {BoardPoint{3, 3}, {3, 4}, {4, 3}, {4, 4}, {3, 5}}) {
            doc.PlayStone(p.row, p.col);
            ref.PlayStone(p.row, p.col);
        }
        doc.PlayPass();
        ref.PlayPass();
        doc.PlayNullMoves(1);
        ref.PlayNull();
        c.change(doc, ref);
        for (bool everySearch : {false, true})
            EXPECT_EQ(DifferenceFromReference(doc, ref, everySearch), c.says);
    }
}

} // namespace
