#pragma once

#include "model/BoardPoint.h"

#include <array>
#include <cstdint>
#include <vector>

class CKarvoDoc;

// The 19 x 19 points of a position, row by row from the top left; the frame
// around them is not part of what a player sees.
constexpr int kBoardSide = kBoardLast - kBoardFirst + 1;
constexpr int kBoardPoints = kBoardSide * kBoardSide;
using BoardCells = std::array<StoneColor, kBoardPoints>;

constexpr int BoardIndex(BoardPoint p) { return (p.row - kBoardFirst) * kBoardSide + (p.col - kBoardFirst); }
constexpr BoardPoint BoardPointAt(int index) { return {index / kBoardSide + kBoardFirst, index % kBoardSide + kBoardFirst}; }

// The board as the document shows it now, removals by hand included.
BoardCells CellsOf(const CKarvoDoc& doc);

// Positions of a record one entry at a time, as replay shows them: nothing
// captures, so a point holds the colour of the last entry played on it, and an
// entry off the board (a pass, a null move, any other point of a file) counts
// as a move but changes no point.
class CRecordWalk
{
public:
    const BoardCells& Cells() const { return m_cells; }
    std::int64_t MovesApplied() const { return m_nMoves; }

    // Applies the next entry; returns the index of the point it coloured, or -1.
    int Apply(BoardPoint p);

private:
    BoardCells m_cells{};
    std::int64_t m_nMoves = 0;
};

// The position after the whole record.
BoardCells FinalCells(const std::vector<BoardPoint>& moves);
