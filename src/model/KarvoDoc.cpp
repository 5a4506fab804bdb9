#include "model/KarvoDoc.h"

#include "model/TurnSchedule.h"

#include <algorithm>

CKarvoDoc::CKarvoDoc() = default;

CKarvoDoc::~CKarvoDoc() = default;

void CKarvoDoc::DeleteContents()
{
    const CChangeBatch batch(*this);
    ResetBoard();
    m_strings.ReleaseStorage();   // a long game's strings need not outlive it
    m_positions.Forget();
    std::vector<BoardPoint>().swap(m_moves);
    UpdateAllViews(DocChange::Record);
}

void CKarvoDoc::ClearBoard()
{
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col)
            m_board[row][col] = ResetValueOf(row, col);
    m_strings.Clear();
    m_bReplayed = m_nCurrentMove == 0;
    m_nReplayBeforePasses = -1;
    m_bUndoableRemovals = false;
    UpdateAllViews(DocChange::Position);
}

void CKarvoDoc::ResetBoard()
{
    const CChangeBatch batch(*this);
    ClearBoard();
    m_nCurrentMove = 0;
    m_nRound = 0;
    m_nPassCount = 0;
    m_nJustPassed = 0;
    m_bReplayed = true;
}

void CKarvoDoc::MergeStringsAt(BoardPoint p)
{
    if (IsInGrid(p)) {
        m_strings.MergeAt(Grid(), p);
        m_bReplayed = false;   // a join no replay made
        m_nReplayBeforePasses = -1;
    }
}

void CKarvoDoc::RemoveStringAt(BoardPoint p)
{
    if (!IsInGrid(p) || CellAt(p) == Stone::Empty)
        return;
    if (m_bReplayed) {
        // The first removal at a replayed position: undoable until the strings change otherwise.
        m_strings.KeepRemovalsUndoable();
        m_emptiedByHand.clear();
    }
    const CellSet emptied = m_strings.RemoveListing(p);
    if (emptied.Empty())
        return;
    m_bUndoableRemovals = m_bReplayed || (m_bUndoableRemovals && m_strings.CanUndoRemovals());
    m_bReplayed = false;
    m_nReplayBeforePasses = -1;
    StoneColor* grid = Grid();
    const bool bKeep = m_bUndoableRemovals;
    emptied.ForEach([&](int cell) {
        if (bKeep)
            m_emptiedByHand.push_back({static_cast<std::int16_t>(cell), grid[cell]});
        grid[cell] = Stone::Empty;
    });
    UpdateAllViews(DocChange::Position);
}

bool CKarvoDoc::UndoRemovalsByHand()
{
    if (!m_bUndoableRemovals)
        return false;
    m_bUndoableRemovals = false;
    if (!m_strings.UndoRemovals())
        return false;
    StoneColor* grid = Grid();
    for (auto it = m_emptiedByHand.rbegin(); it != m_emptiedByHand.rend(); ++it)
        grid[it->cell] = it->was;
    m_emptiedByHand.clear();
    m_bReplayed = true;
    return true;
}

std::vector<BoardPoint> CKarvoDoc::StringAt(BoardPoint p) const
{
    // Finding it tidies the listings, which changes nothing they say.
    auto& strings = const_cast<CStoneStrings&>(m_strings);
    const CStoneStrings::StringId id = strings.FirstListing(p);
    if (id == CStoneStrings::kNone)
        return {};
    std::vector<BoardPoint> points = m_strings.PointsOf(id);
    std::sort(points.begin(), points.end(),
              [](BoardPoint a, BoardPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return points;
}

std::array<std::string_view, CKarvoDoc::kComingMoves> CKarvoDoc::ComingColors() const
{
    std::array<std::string_view, kComingMoves> names;
    for (int k = 1; k <= kComingMoves; ++k)
        names[k - 1] = ColorOfMove(static_cast<std::int64_t>(m_nCurrentMove) + k).name;
    return names;
}

void CKarvoDoc::RecordReplaced()
{
    // The board shown is no replay of the new record, unless it is the empty one.
    m_strings.BuildNow();
    m_bReplayed = m_bReplayed && m_nCurrentMove == 0;
    m_nReplayBeforePasses = -1;
    m_bUndoableRemovals = false;
    m_positions.Forget();
}

void CKarvoDoc::LoadRecord(std::vector<BoardPoint> moves)
{
    RecordReplaced();
    m_moves = std::move(moves);
    m_nCurrentMove = std::min(m_nCurrentMove, MoveCount());
    UpdateAllViews(DocChange::Record);
}

void CKarvoDoc::PassLineShown()
{
    if (m_nJustPassed == 1)
        m_nJustPassed = 0;
}
