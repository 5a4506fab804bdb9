#include "exchange/AreaCount.h"

CAreaCount CountArea(const BoardCells& cells)
{
    CAreaCount count;
    std::array<bool, kBoardPoints> seen{};
    std::array<int, kBoardPoints> region{};   // the points of one empty region, then a stack

    for (int start = 0; start < kBoardPoints; ++start) {
        const StoneColor c = cells[static_cast<std::size_t>(start)];
        if (c != Stone::Empty) {
            if (c >= Stone::Black && c <= Stone::Third)
                ++count.stones[static_cast<std::size_t>(c)];
            continue;
        }
        if (seen[static_cast<std::size_t>(start)])
            continue;

        // Flood the region; region[0, size) grows as points are found and
        // region[next] is the next one whose neighbours are looked at.
        unsigned borders = 0;   // bit c set when a stone of colour c touches the region
        int size = 0;
        region[static_cast<std::size_t>(size++)] = start;
        seen[static_cast<std::size_t>(start)] = true;
        for (int next = 0; next < size; ++next) {
            const int i = region[static_cast<std::size_t>(next)];
            const int row = i / kBoardSide;
            const int col = i % kBoardSide;
            const int neighbours[4][2] = {{row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= kBoardSide || n[1] < 0 || n[1] >= kBoardSide)
                    continue;
                const int j = n[0] * kBoardSide + n[1];
                const StoneColor d = cells[static_cast<std::size_t>(j)];
                if (d == Stone::Empty) {
                    if (!seen[static_cast<std::size_t>(j)]) {
                        seen[static_cast<std::size_t>(j)] = true;
                        region[static_cast<std::size_t>(size++)] = j;
                    }
                } else if (d >= Stone::Black && d <= Stone::Third) {
                    borders |= 1U << d;
                }
            }
        }

        StoneColor owner = Stone::Empty;
        for (StoneColor k = Stone::Black; k <= Stone::Third; ++k)
            if (borders == 1U << k)
                owner = k;
        if (owner == Stone::Empty)
            count.neutral += size;
        else
            count.area[static_cast<std::size_t>(owner)] += size;
        for (int k = 0; k < size; ++k)
            count.owner[static_cast<std::size_t>(region[static_cast<std::size_t>(k)])] = owner;
    }
    return count;
}
