#include "ExchangeFixtures.h"

#include "exchange/TextDiagram.h"

#include <gtest/gtest.h>

namespace {

TEST(TextDiagram, RowsFromTheTopThenTheMoveAndTheComingColours)
{
    std::vector<BoardPoint> moves(60, PassPoint);
    moves.push_back({1, 1});    // 61 black, top left
    moves.push_back({19, 19});  // 62 white, bottom right
    moves.push_back({1, 19});   // 63 the third colour, top right
    const std::string text = TextDiagram(FinalCells(moves), 63);
    std::string expected = "X . . . . . . . . . . . . . . . . . #\n";
    for (int r = 2; r <= 18; ++r)
        expected += ". . . . . . . . . . . . . . . . . . .\n";
    expected += ". . . . . . . . . . . . . . . . . . O\n";
    expected += "63 黑 白 黑 华\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(TextDiagram(BoardCells{}, 0).substr(19 * 38), "0 黑 白 黑 白\n");
    EXPECT_EQ(TextDiagram(BoardCells{}, 58).substr(19 * 38), "58 黑 白 黑 白\n");
    EXPECT_EQ(TextDiagram(BoardCells{}, 59).substr(19 * 38), "59 白 黑 白 花\n");
}

} // namespace
