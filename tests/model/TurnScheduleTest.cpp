/*
 * Pins down which colour moves when, and in which round, by comparing the schedule functions with
 * a hand-written table and then with rules over long ranges. The first 60 moves alternate black
 * and white, two to a round. From move 61 an eight-move cycle of three rounds repeats: black,
 * white, third, black, white, black, third, white. The last test holds the colour-only function
 * against the full answer.
 */
#include "model/TurnSchedule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ScheduleRow
{
    int n;
    StoneColor color;
    const char* name;
    int round, phase, cycle, roundInCycle;
};

TEST(TurnSchedule, TableOfMoves)
{
    const ScheduleRow rows[] = {
        {1, 1, "黑", 1, 0, 0, 0},  {2, 2, "白", 1, 0, 0, 0},  {3, 1, "黑", 2, 0, 0, 0},
        {59, 1, "黑", 30, 0, 0, 0}, {60, 2, "白", 30, 0, 0, 0}, {61, 1, "黑", 31, 1, 0, 1},
        {62, 2, "白", 31, 2, 0, 1}, {63, 3, "花", 31, 3, 0, 1}, {64, 1, "黑", 32, 4, 0, 2},
        {65, 2, "白", 32, 5, 0, 2}, {66, 1, "黑", 33, 6, 0, 3}, {67, 3, "华", 33, 7, 0, 3},
        {68, 2, "白", 33, 0, 0, 3}, {69, 1, "黑", 34, 1, 1, 1}, {76, 2, "白", 36, 0, 1, 3},
        {77, 1, "黑", 37, 1, 2, 1},
    };
    for (const auto& row : rows) {
        const MoveColor mc = ColorOfMove(row.n);
        EXPECT_EQ(mc.color, row.color) << "move " << row.n;
        EXPECT_EQ(std::string(mc.name), row.name) << "move " << row.n;
        EXPECT_EQ(mc.round, row.round) << "move " << row.n;
        // The zeros in the rows up to move 60 are not compared. Past it the phase is (n - 60) % 8,
        // so moves 61 to 67 have 1 to 7 and move 68 has 0, though it still belongs to cycle 0.
        if (row.n > 60) {
            EXPECT_EQ(mc.phase, row.phase) << "move " << row.n;
            EXPECT_EQ(mc.cycleIndex, row.cycle) << "move " << row.n;
            EXPECT_EQ(mc.roundInCycle, row.roundInCycle) << "move " << row.n;
        }
    }
}

TEST(TurnSchedule, ThirdColourOnlyInTheCycleTwiceEach)
{
    for (int n = 1; n <= 60; ++n)
        EXPECT_NE(ColorOfMove(n).color, Stone::Third) << n;
    for (int cycle = 0; cycle < 50; ++cycle) {
        int count[4] = {};
        // Cycle 0 covers moves 61 to 68, cycle 1 moves 69 to 76. The colour values 1 to 3 index
        // the counters directly.
        for (int n = 61 + 8 * cycle; n < 69 + 8 * cycle; ++n)
            ++count[ColorOfMove(n).color];
        EXPECT_EQ(count[1], 3);
        EXPECT_EQ(count[2], 3);
        EXPECT_EQ(count[3], 2);
    }
    // Every round starts with black, and rounds rise by one at each black move.
    for (int n = 2; n < 2000; ++n) {
        const int step = ColorOfMove(n).round - ColorOfMove(n - 1).round;
        EXPECT_EQ(step, ColorOfMove(n).color == Stone::Black ? 1 : 0) << n;
    }
}

TEST(TurnSchedule, PositionZeroAndLargeMoveNumbers)
{
    EXPECT_EQ(RoundOfMove(0), 0);
    EXPECT_EQ(RoundOfMove(10), 5);
    const MoveColor big = ColorOfMove(2147483647LL);
    EXPECT_GT(big.round, 0);
    // Worked through, (2147483647 - 61) / 8 is 268435448 with remainder 2, so this is the third
    // move of its cycle, like move 63, and the round is 30 + 805306344 + 1 = 805306375, which
    // still fits an int.
    EXPECT_EQ(big.round, 30 + 3 * ((2147483647LL - 61) / 8) + big.roundInCycle);
}

} // namespace

namespace {

TEST(TurnSchedule, ColourValueAgreesWithTheFullAnswer)
{
    for (std::int64_t n = 1; n < 500; ++n)
        EXPECT_EQ(ColorValueOfMove(n), ColorOfMove(n).color) << n;
    EXPECT_EQ(ColorValueOfMove(2147483647LL), ColorOfMove(2147483647LL).color);
}

} // namespace
