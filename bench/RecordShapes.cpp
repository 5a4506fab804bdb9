#include "RecordShapes.h"

#include <random>

std::string ShapeName(RecordShape shape)
{
    switch (shape) {
    case RecordShape::RandomPoints: return "random";
    case RecordShape::OnePoint: return "onepoint";
    case RecordShape::PassesBetween: return "passes";
    case RecordShape::NullMovesOnly: return "nullmoves";
    }
    return "?";
}

std::vector<BoardPoint> MakeRecord(RecordShape shape, int entries)
{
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
            record.push_back(PassPoint);
            break;
        }
    }
    return record;
}
