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

namespace ColorName {
constexpr std::string_view Black = "黑";
constexpr std::string_view White = "白";
constexpr std::string_view ThirdA = "花";
constexpr std::string_view ThirdB = "华";
}

// One place of the cycle of eight that follows the opening.
struct CyclePlace
{
    StoneColor color;
    std::string_view name;
    std::int32_t roundInCycle;
};

// Indexed by phase (n - 60) mod 8, so from phase 1 it plays black, white,
// third, black, white, black, third, white.
inline constexpr CyclePlace kCycle[8] = {
    {Stone::White, ColorName::White, 3},  {Stone::Black, ColorName::Black, 1}, {Stone::White, ColorName::White, 1},
    {Stone::Third, ColorName::ThirdA, 1}, {Stone::Black, ColorName::Black, 2}, {Stone::White, ColorName::White, 2},
    {Stone::Black, ColorName::Black, 3},  {Stone::Third, ColorName::ThirdB, 3},
};

// Move n >= 1. Move 0 (the position before any move) has round 0 and no colour.
MoveColor ColorOfMove(std::int64_t n);

// Just the cell value of move n >= 1, for replay's inner loop.
inline StoneColor ColorValueOfMove(std::int64_t n)
{
    if (n <= kOpeningMoves)
        return n % 2 == 1 ? Stone::Black : Stone::White;
    return kCycle[(n - kOpeningMoves) % 8].color;
}

// The round shown for a position of n moves applied.
inline std::int32_t RoundOfMove(std::int64_t n) { return n <= 0 ? 0 : ColorOfMove(n).round; }
