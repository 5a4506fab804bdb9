#pragma once

#include "model/BoardPoint.h"

#include <cstdint>
#include <string_view>

// The colour, name and round of one move number.
struct MoveColor
{
    StoneColor color = Stone::Empty;
    std::string_view name;   // UTF-8: "黑", "白", "花" or "华"
    std::int32_t round = 0;
    // Only for moves 61 and later; 0 before.
    std::int32_t phase = 0;
    std::int32_t cycleIndex = 0;
    std::int32_t roundInCycle = 0;
};

constexpr std::int32_t kOpeningMoves = 60;

// Move n >= 1. Move 0 (the position before any move) has round 0 and no colour.
MoveColor ColorOfMove(std::int64_t n);

// Just the cell value of move n >= 1, for replay's inner loop.
inline StoneColor ColorValueOfMove(std::int64_t n)
{
    static constexpr StoneColor kCycleColors[8] = {2, 1, 2, 3, 1, 2, 1, 3};   // by phase (n - 60) mod 8
    if (n <= kOpeningMoves)
        return n % 2 == 1 ? Stone::Black : Stone::White;
    return kCycleColors[(n - kOpeningMoves) % 8];
}

// The round shown for a position of n moves applied.
inline std::int32_t RoundOfMove(std::int64_t n) { return n <= 0 ? 0 : ColorOfMove(n).round; }
