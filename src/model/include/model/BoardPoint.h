#pragma once

#include <cstdint>

// Cell values of the grid.
using StoneColor = std::int32_t;
namespace Stone {
constexpr StoneColor Empty = 0;
constexpr StoneColor Black = 1;
constexpr StoneColor White = 2;
constexpr StoneColor Third = 3;
constexpr StoneColor Frame = 4;
}

// The grid is the 19 x 19 board in a frame: one cell above and left, two below and right.
constexpr int kGridSize = 22;
constexpr int kGridCells = kGridSize * kGridSize;
constexpr int kBoardFirst = 1;
constexpr int kBoardLast = 19;
constexpr int kCentre = 10;
// The first of the two frame rows below the board, and of the two frame columns right of it.
constexpr int kFarFrameFirst = kBoardLast + 1;

struct BoardPoint
{
    std::int32_t row = 0;
    std::int32_t col = 0;

    friend constexpr bool operator==(BoardPoint, BoardPoint) = default;
};

// Passes and null moves are recorded under the far corner of the frame.
constexpr BoardPoint PassPoint{21, 21};

constexpr bool IsInGrid(BoardPoint p)
{
    return p.row >= 0 && p.row < kGridSize && p.col >= 0 && p.col < kGridSize;
}

constexpr bool IsOnBoard(BoardPoint p)
{
    return p.row >= kBoardFirst && p.row <= kBoardLast && p.col >= kBoardFirst && p.col <= kBoardLast;
}

// In the grid short of its far frame: rows and columns 0..19, the board with
// the frame row above and the frame column left of it. The pass point and the
// rest of the far frame lie outside.
constexpr bool IsShortOfFarFrame(BoardPoint p)
{
    return p.row >= 0 && p.col >= 0 && p.row < kFarFrameFirst && p.col < kFarFrameFirst;
}

// Cell index of a point inside the grid (row by row).
constexpr int CellIndex(BoardPoint p) { return p.row * kGridSize + p.col; }
constexpr BoardPoint PointOfCell(int cell) { return {cell / kGridSize, cell % kGridSize}; }

// Centre-relative coordinates: x grows to the right, y upwards. Only for points in the grid.
struct CentreRelative
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(CentreRelative, CentreRelative) = default;
};

constexpr CentreRelative ToCentreRelative(BoardPoint p) { return {p.col - kCentre, kCentre - p.row}; }

// The value a cell takes when the board is reset.
constexpr StoneColor ResetValueOf(int row, int col)
{
    const bool frame = row < kBoardFirst || row >= kFarFrameFirst || col < kBoardFirst || col >= kFarFrameFirst;
    return frame ? Stone::Frame : Stone::Empty;
}
