#pragma once

#include "exchange/BoardCells.h"

#include <array>

// Area counting for three colours: a colour scores its stones plus the empty
// regions (joined through their four neighbours) whose bordering stones are
// all of that colour. A region bordering two or three colours, or none, is
// neutral.
struct CAreaCount
{
    // Indexed by colour, 1..3; slot 0 is unused.
    std::array<int, 4> stones{};
    std::array<int, 4> area{};
    int neutral = 0;
    // For an empty point, the colour it counts for, or Stone::Empty when it is
    // neutral; Stone::Empty for a stone too.
    BoardCells owner{};

    int Total(StoneColor c) const { return stones[static_cast<std::size_t>(c)] + area[static_cast<std::size_t>(c)]; }
};

CAreaCount CountArea(const BoardCells& cells);
