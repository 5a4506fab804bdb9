// Replay: the board is never stored per position; it is rebuilt from the record.
#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

#include <algorithm>

// Applies entries [first, end) to the current board and leaves the position at end.
// An entry outside the grid has no cell: it counts as a move (its number, colour
// name and round) but writes nothing, joins nothing and leaves the last-move
// coordinates alone.
bool CKarvoDoc::ReplayRange(std::int32_t first, std::int32_t end)
{
    if (first >= end)
        return false;
    const std::int32_t lastInGrid = m_strings.PlaceAndMerge(Grid(), m_moves.data(), first, end);
    // Only the last applied entry's values survive the loop; set them once.
    if (lastInGrid >= 0) {
        const BoardPoint p = m_moves[static_cast<std::size_t>(lastInGrid)];
        m_nLastX = p.col - kCentre;
        m_nLastY = kCentre - p.row;
    }
    const MoveColor last = ColorOfMove(end);
    m_strLastColor = last.name;
    m_nCurrentMove = end;
    m_nRound = last.round;
    UpdateAllViews(DocChange::Position);
    return lastInGrid >= 0;
}

void CKarvoDoc::StepForward()
{
    if (m_nCurrentMove < MoveCount())
        ReplayRange(m_nCurrentMove, m_nCurrentMove + 1);
}

void CKarvoDoc::GoToEnd()
{
    ReplayRange(m_nCurrentMove, MoveCount());
}

void CKarvoDoc::StepBack()
{
    if (m_nCurrentMove == 0)
        return;
    const std::int32_t target = m_nCurrentMove - 1;
    const CChangeBatch batch(*this);
    ClearBoard();
    ReplayRange(0, target);
    // With nothing replayed the last-move values stay those of the move taken back.
    m_nCurrentMove = target;
    m_nRound = RoundOfMove(target);
}

void CKarvoDoc::GoToStart()
{
    ResetBoard();
}

void CKarvoDoc::GoToMove(std::int32_t n)
{
    n = std::clamp(n, 0, MoveCount());
    const std::int32_t from = m_nCurrentMove;
    const CChangeBatch batch(*this);
    if (n >= from) {
        ReplayRange(from, n);   // stepping forward adds the entries one by one
        return;
    }
    // Stepping back replays [0, k) for every k from from - 1 down to n; the
    // last of those replays that met an entry in the grid set the last move.
    ClearBoard();
    if (!ReplayRange(0, n)) {
        for (std::int32_t i = n; i < from - 1; ++i) {
            const BoardPoint p = m_moves[static_cast<std::size_t>(i)];
            if (IsInGrid(p)) {
                m_nLastX = p.col - kCentre;
                m_nLastY = kCentre - p.row;
                break;
            }
        }
        // The step to move 1 named its colour; the step to 0 names none.
        if (n == 0 && from >= 2)
            m_strLastColor = ColorOfMove(1).name;
    }
    m_nCurrentMove = n;
    m_nRound = RoundOfMove(n);
}
