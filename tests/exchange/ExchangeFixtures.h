#pragma once

#include "model/BoardPoint.h"
#include "model/TurnSchedule.h"

#include <cstdint>
#include <random>
#include <vector>

// A game past the opening: stones on distinct points with passes and null
// moves among them (both are the pass point in a record), so that both
// names of the third colour, 花 and 华, come up more than once.
inline std::vector<BoardPoint> LongGame(int nEntries = 84)
{
    std::vector<BoardPoint> moves;
    int nStone = 0;
    for (int n = 1; n <= nEntries; ++n) {
        if (n == 7 || n == 40 || n == 61 || n == 70 || n == 71) {
            moves.push_back(PassPoint);
            continue;
        }
        // Walks the board in steps of 7 points, which is prime to 361: no repeats.
        const int i = (nStone++ * 7 + 60) % 361;
        moves.push_back({i / 19 + 1, i % 19 + 1});
    }
    return moves;
}

// A record of any shape the loader takes: points of the board (often played
// again), passes, the frame, zeros of a file cut short and wild values.
inline std::vector<BoardPoint> RandomRecord(std::mt19937& rng, int nEntries)
{
    std::uniform_int_distribution<int> kind(0, 15);
    std::uniform_int_distribution<int> side(1, 19);
    std::uniform_int_distribution<int> grid(-1, 22);
    std::uniform_int_distribution<std::int32_t> wild(INT32_MIN, INT32_MAX);
    std::vector<BoardPoint> moves;
    for (int i = 0; i < nEntries; ++i) {
        switch (kind(rng)) {
        case 0: moves.push_back(PassPoint); break;
        case 1: moves.push_back({0, 0}); break;
        case 2: moves.push_back({grid(rng), grid(rng)}); break;
        case 3: moves.push_back({wild(rng), wild(rng)}); break;
        case 4: moves.push_back({INT32_MIN, INT32_MAX}); break;
        default: moves.push_back({side(rng), side(rng)}); break;
        }
    }
    return moves;
}
