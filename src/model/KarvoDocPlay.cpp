// Making moves: every step advances the position by one and records the move there.
#include "model/KarvoDoc.h"
#include "model/HugePages.h"
#include "model/TurnSchedule.h"

#include <algorithm>

void CKarvoDoc::RecordMove(BoardPoint p)
{
    // Playing from an earlier position drops the moves that followed it.
    const auto index = static_cast<std::size_t>(m_nCurrentMove - 1);
    if (index < m_moves.size()) {
        m_moves.resize(index);
        m_positions.ForgetAfter(static_cast<std::int32_t>(index));
    }
    if (m_moves.size() == m_moves.capacity()) {
        // Grown here rather than by push_back, so that a long record's new
        // storage is asked for huge pages before the copy first writes it.
        std::vector<BoardPoint> grown;
        grown.reserve(std::max<std::size_t>(2 * m_moves.size(), 64));
        PreferHugePages(grown.data(), grown.capacity() * sizeof(BoardPoint));
        grown.assign(m_moves.begin(), m_moves.end());
        m_moves.swap(grown);
    }
    m_moves.push_back(p);
    ++m_nRecordRevision;
    SetModifiedFlag(true);
}

void CKarvoDoc::MakeMove(BoardPoint p, bool bWritesCell)
{
    // The flag, the record and the position: one notice.
    const CChangeBatch batch(*this);
    const std::int32_t nReplayOf = m_bReplayed ? m_nCurrentMove : m_nReplayBeforePasses;
    m_nReplayBeforePasses = -1;
    m_nCurrentMove += 1;
    const MoveColor mc = ColorOfMove(m_nCurrentMove);
    if (bWritesCell)
        m_board[p.row][p.col] = mc.color;
    m_strLastColor = mc.name;
    m_nRound = mc.round;
    RecordMove(p);
    if (m_bReplayed && bWritesCell && m_strings.IsDeferred()) {
        // Still the replay of the record: the join can wait with the rest.
        m_positions.DeferStrings(m_strings, m_nCurrentMove);
    } else {
        // A pass leaves its cell as it was, which no replay does.
        m_bReplayed = m_bReplayed && bWritesCell;
        const std::int64_t nStrings = bWritesCell ? 0 : m_strings.Count();
        if (IsInGrid(p))
            m_strings.MergeAt(Grid(), p);
        // On the unwritten cell a pass joins nothing (no string lists a frame
        // cell that still holds its value); it can only add a string.
        if (!bWritesCell && nReplayOf >= 0 && CellAt(PassPoint) == Stone::Frame && m_strings.Count() == nStrings)
            m_nReplayBeforePasses = nReplayOf;
    }
    if (m_bReplayed)
        m_positions.Reached(Grid(), m_nCurrentMove);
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
