#include "RecordShapes.h"

#include "model/TurnSchedule.h"

#include <random>

std::string ShapeName(RecordShape shape)
{
    switch (shape) {
    case RecordShape::RandomPoints: return "random";
    case RecordShape::OnePoint: return "onepoint";
    case RecordShape::PassesBetween: return "passes";
    case RecordShape::NullMovesOnly: return "nullmoves";
    case RecordShape::CrowdedCell: return "crowded";
    }
    return "?";
}

namespace {

// The first half plays (5, 5) again and again, with a stone elsewhere between so
// that every play starts a string of its own (no run). The second half plays
// (5, 6) whenever its colour is that of (5, 5): each such stone joins the oldest
// string still listing (5, 5), so that cell's listing is searched once per stone
// while it holds a quarter of the record's strings.
std::vector<BoardPoint> CrowdedCellRecord(int entries)
{
    std::vector<BoardPoint> record;
    record.reserve(static_cast<std::size_t>(entries));
    const int half = entries / 2;
    int lastAtCell = 0;
    for (int i = 0; i < half; ++i) {
        record.push_back(i % 2 == 0 ? BoardPoint{5, 5} : BoardPoint{15, 15});
        if (i % 2 == 0)
            lastAtCell = i + 1;
    }
    const StoneColor cellColor = lastAtCell ? ColorValueOfMove(lastAtCell) : Stone::Black;
    for (int i = half; i < entries; ++i)
        record.push_back(ColorValueOfMove(i + 1) == cellColor ? BoardPoint{5, 6} : BoardPoint{17, 3});
    return record;
}

} // namespace

std::vector<BoardPoint> MakeRecord(RecordShape shape, int entries)
{
    if (shape == RecordShape::CrowdedCell)
        return CrowdedCellRecord(entries);
    std::vector<BoardPoint> record;
    record.reserve(static_cast<std::size_t>(entries));
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> coord(1, 19);
    std::uniform_int_distribution<int> run(5, 40);
    while (static_cast<int>(record.size()) < entries) {
        switch (shape) {
        case RecordShape::RandomPoints:
            record.push_back({coord(rng), coord(rng)});
            break;
        case RecordShape::OnePoint:
            record.push_back({10, 10});
            break;
        case RecordShape::PassesBetween:
            record.push_back({coord(rng), coord(rng)});
            for (int n = run(rng); n > 0 && static_cast<int>(record.size()) < entries; --n)
                record.push_back(PassPoint);
            break;
        case RecordShape::NullMovesOnly:
        case RecordShape::CrowdedCell:   // made above; null moves would do if it were not
            record.push_back(PassPoint);
            break;
        }
    }
    return record;
}
