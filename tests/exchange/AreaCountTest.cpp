#include "exchange/AreaCount.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A position drawn as 19 rows of 19 characters: . X O #.
BoardCells Drawn(const char* const (&rows)[19])
{
    BoardCells cells{};
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 19; ++c) {
            const char ch = rows[r][c];
            cells[static_cast<std::size_t>(r * 19 + c)] =
                ch == 'X' ? Stone::Black : ch == 'O' ? Stone::White : ch == '#' ? Stone::Third : Stone::Empty;
        }
    return cells;
}

TEST(AreaCount, EmptyBoardIsAllNeutral)
{
    const CAreaCount count = CountArea(BoardCells{});
    EXPECT_EQ(count.neutral, 361);
    for (StoneColor c = Stone::Black; c <= Stone::Third; ++c)
        EXPECT_EQ(count.Total(c), 0);
}

TEST(AreaCount, OneColourAloneOwnsEveryEmptyPoint)
{
    BoardCells cells{};
    cells[BoardIndex({10, 10})] = Stone::Third;
    const CAreaCount count = CountArea(cells);
    EXPECT_EQ(count.stones[Stone::Third], 1);
    EXPECT_EQ(count.area[Stone::Third], 360);
    EXPECT_EQ(count.neutral, 0);
    EXPECT_EQ(count.owner[BoardIndex({1, 1})], Stone::Third);
    EXPECT_EQ(count.owner[BoardIndex({10, 10})], Stone::Empty);   // a stone is no territory
}

// Three walls cut the board: black's corner, white's band, the third colour's
// rest; one point between black and white is neutral, one empty region touches
// all three colours, and regions join through edges, never corners.
TEST(AreaCount, RegionsBelongToTheirOnlyNeighbourColour)
{
    const char* const rows[19] = {
        "..X.O..............",   // (1,1),(1,2): black's; (1,4): black and white, neutral
        "XXX.O..............",   // (2,4) joins (1,4)
        "....O..............",   // (3,1..4) touch black above, white right: neutral with (1,4),(2,4)
        "OOOOO..............",
        "###################",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "..................X",   // a black stone in the third colour's region makes it shared
        "..................#",
    };
    const CAreaCount count = CountArea(Drawn(rows));
    EXPECT_EQ(count.stones[Stone::Black], 5);
    EXPECT_EQ(count.stones[Stone::White], 8);
    EXPECT_EQ(count.stones[Stone::Third], 20);
    EXPECT_EQ(count.area[Stone::Black], 2);
    // Right of white's wall, above the third colour's row: touches white and the third colour.
    EXPECT_EQ(count.area[Stone::White], 0);
    EXPECT_EQ(count.area[Stone::Third], 0);
    EXPECT_EQ(count.neutral, 361 - 5 - 8 - 20 - 2);
    EXPECT_EQ(count.owner[BoardIndex({1, 4})], Stone::Empty);
    EXPECT_EQ(count.owner[BoardIndex({1, 2})], Stone::Black);
}

TEST(AreaCount, EnclosedRegionsScoreForTheirOwner)
{
    const char* const rows[19] = {
        ".O.................",
        "O..................",
        "...................",
        "...................",
        "...................",
        "...................",
        "........###........",
        ".......#...#.......",
        "........###........",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "...................",
        "................XXX",
        "................X..",
    };
    const CAreaCount count = CountArea(Drawn(rows));
    EXPECT_EQ(count.area[Stone::White], 1);   // the corner (1,1)
    EXPECT_EQ(count.area[Stone::Third], 3);   // the eye (8,9..11)
    EXPECT_EQ(count.area[Stone::Black], 2);   // (19,18),(19,19)
    EXPECT_EQ(count.Total(Stone::Third), 3 + 8);
    EXPECT_EQ(count.neutral, 361 - 2 - 8 - 4 - 1 - 3 - 2);
    EXPECT_EQ(count.owner[BoardIndex({8, 10})], Stone::Third);
    EXPECT_EQ(count.owner[BoardIndex({10, 10})], Stone::Empty);
}

} // namespace
