// Making moves: every step advances the position by one and records the move there.
#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

void CKarvoDoc::RecordMove(BoardPoint p)
{
    // Playing from an earlier position drops the moves that followed it.
    const auto index = static_cast<std::size_t>(m_nCurrentMove - 1);
    if (index < m_moves.size())
        m_moves.resize(index);
    m_moves.push_back(p);
    ++m_nRecordRevision;
    SetModifiedFlag(true);
}

void CKarvoDoc::MakeMove(BoardPoint p, bool bWritesCell)
{
    // The flag, the record and the position: one notice.
    const CChangeBatch batch(*this);
    m_nCurrentMove += 1;
    const MoveColor mc = ColorOfMove(m_nCurrentMove);
    if (bWritesCell)
        m_board[p.row][p.col] = mc.color;
    m_strLastColor = mc.name;
    m_nRound = mc.round;
    RecordMove(p);
    MergeStringsAt(p);
    UpdateAllViews(DocChange::Position | DocChange::Record);
}

void CKarvoDoc::PlayStone(std::int32_t row, std::int32_t col)
{
    const BoardPoint p{row, col};
    if (!IsOnBoard(p))   // the view hit-tests first; never write outside the grid
        return;
    m_nLastX = col - kCentre;
    m_nLastY = kCentre - row;
    MakeMove(p, true);
}

// A pass writes no cell; a null move colours the pass point's, which the
// strings then list.
void CKarvoDoc::PlayPass()
{
    m_nPassCount += 1;
    m_nJustPassed += 1;
    MakeMove(PassPoint, false);
}

void CKarvoDoc::PlayNullMoves(std::int32_t k)
{
    for (std::int32_t i = 0; i < k; ++i)
        MakeMove(PassPoint, true);
}

void CKarvoDoc::PlayNullToMove60()
{
    while (m_nCurrentMove < kOpeningMoves)
        MakeMove(PassPoint, true);
}
