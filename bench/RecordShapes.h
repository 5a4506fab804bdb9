#pragma once

#include "model/BoardPoint.h"

#include <string>
#include <vector>

// Record shapes the replay benchmarks measure.
enum class RecordShape
{
    RandomPoints,    // random board points
    OnePoint,        // one point again and again
    PassesBetween,   // stones with long runs of passes and null moves between them
    NullMovesOnly,   // only null moves
    CrowdedCell,     // one cell listed by a string of each of half the entries, then searched again and again
};

inline constexpr RecordShape kAllShapes[] = {RecordShape::RandomPoints, RecordShape::OnePoint,
                                             RecordShape::PassesBetween, RecordShape::NullMovesOnly,
                                             RecordShape::CrowdedCell};

std::string ShapeName(RecordShape shape);
std::vector<BoardPoint> MakeRecord(RecordShape shape, int entries);
