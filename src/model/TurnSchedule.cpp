#include "model/TurnSchedule.h"

MoveColor ColorOfMove(std::int64_t n)
{
    MoveColor mc;
    if (n <= 0)
        return mc;
    if (n <= kOpeningMoves) {
        const bool odd = n % 2 == 1;
        mc.color = odd ? Stone::Black : Stone::White;
        mc.name = odd ? ColorName::Black : ColorName::White;
        mc.round = static_cast<std::int32_t>((n + 1) / 2);
        return mc;
    }
    const auto phase = static_cast<std::int32_t>((n - kOpeningMoves) % 8);
    const CyclePlace& place = kCycle[phase];
    mc.color = place.color;
    mc.name = place.name;
    mc.phase = phase;
    mc.cycleIndex = static_cast<std::int32_t>((n - 61) / 8);
    mc.roundInCycle = place.roundInCycle;
    mc.round = kOpeningMoves / 2 + 3 * mc.cycleIndex + place.roundInCycle;
    return mc;
}
