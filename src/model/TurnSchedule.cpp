#include "model/TurnSchedule.h"

namespace {

constexpr std::string_view kBlack = "黑";
constexpr std::string_view kWhite = "白";
constexpr std::string_view kThirdA = "花";
constexpr std::string_view kThirdB = "华";

struct CyclePlace
{
    StoneColor color;
    std::string_view name;
    std::int32_t roundInCycle;
};

// Indexed by phase 0..7: black, white, third, black, white, black, third, white from phase 1.
constexpr CyclePlace kCycle[8] = {
    {Stone::White, kWhite, 3}, {Stone::Black, kBlack, 1}, {Stone::White, kWhite, 1},
    {Stone::Third, kThirdA, 1}, {Stone::Black, kBlack, 2}, {Stone::White, kWhite, 2},
    {Stone::Black, kBlack, 3}, {Stone::Third, kThirdB, 3},
};

} // namespace

MoveColor ColorOfMove(std::int64_t n)
{
    MoveColor mc;
    if (n <= 0)
        return mc;
    if (n <= kOpeningMoves) {
        const bool odd = n % 2 == 1;
        mc.color = odd ? Stone::Black : Stone::White;
        mc.name = odd ? kBlack : kWhite;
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
