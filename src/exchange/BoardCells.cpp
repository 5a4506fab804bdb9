#include "exchange/BoardCells.h"

#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

BoardCells CellsOf(const CKarvoDoc& doc)
{
    BoardCells cells{};
    for (int i = 0; i < kBoardPoints; ++i)
        cells[static_cast<std::size_t>(i)] = doc.CellAt(BoardPointAt(i));
    return cells;
}

int CRecordWalk::Apply(BoardPoint p)
{
    ++m_nMoves;
    if (!IsOnBoard(p))
        return -1;
    const int index = BoardIndex(p);
    m_cells[static_cast<std::size_t>(index)] = ColorValueOfMove(m_nMoves);
    return index;
}

BoardCells FinalCells(const std::vector<BoardPoint>& moves)
{
    CRecordWalk walk;
    for (BoardPoint p : moves)
        walk.Apply(p);
    return walk.Cells();
}
