#include "model/KarvoDoc.h"


CKarvoDoc::CKarvoDoc() = default;

CKarvoDoc::~CKarvoDoc() = default;

void CKarvoDoc::DeleteContents()
{
    ResetBoard();
    m_strings.ReleaseStorage();   // a long game's strings need not outlive it
    std::vector<BoardPoint>().swap(m_moves);
}

void CKarvoDoc::ClearBoard()
{
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col)
            m_board[row][col] = ResetValueOf(row, col);
    m_strings.Clear();
}

void CKarvoDoc::ResetBoard()
{
    ClearBoard();
    m_nCurrentMove = 0;
    m_nRound = 0;
    m_nPassCount = 0;
    m_nJustPassed = 0;
}

void CKarvoDoc::MergeStringsAt(BoardPoint p)
{
    if (IsInGrid(p))
        m_strings.MergeAt(Grid(), p);
}

void CKarvoDoc::RemoveStringAt(BoardPoint p)
{
    if (!IsInGrid(p) || CellAt(p) == Stone::Empty)
        return;
    const CellSet emptied = m_strings.RemoveListing(p);
    StoneColor* grid = Grid();
    emptied.ForEach([grid](int cell) { grid[cell] = Stone::Empty; });
}
