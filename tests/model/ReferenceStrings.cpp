/*
 * Plays, removes and replays moves by brute force on a grid, a list of strings and a move record.
 * A new move advances currentMove, writes the record and merges its point into the neighbours'
 * strings; a recorded one goes through Apply, which leaves the counters alone. Removals are not
 * recorded, so stepping back, which clears the grid and replays the record, brings removed stones
 * back. The order of the list matters, as searches take the first string that lists a point.
 */
#include "ReferenceStrings.h"

#include "model/TurnSchedule.h"

#include <algorithm>

namespace {

bool Lists(const std::vector<BoardPoint>& s, BoardPoint p)
{
    return std::find(s.begin(), s.end(), p) != s.end();
}

} // namespace

void CReferenceGame::ClearBoard()
{
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            board[r][c] = (r == 0 || r == 20 || r == 21 || c == 0 || c == 20 || c == 21) ? 4 : 0;
    strings.clear();
}

void CReferenceGame::ResetBoard()
{
    ClearBoard();
    currentMove = round = passCount = justPassed = 0;
}

int CReferenceGame::FirstListing(BoardPoint p) const
{
    int i = 0;
    for (const auto& s : strings) {
        if (Lists(s, p))
            return i;
        ++i;
    }
    return -1;
}

// The cell at p must already hold its value. Neighbours are tried up, down, left, right, and the
// first match picks the string that receives p.
void CReferenceGame::Merge(BoardPoint p)
{
    const StoneColor v = board[p.row][p.col];
    const BoardPoint around[4] = {{p.row - 1, p.col}, {p.row + 1, p.col}, {p.row, p.col - 1}, {p.row, p.col + 1}};
    std::vector<BoardPoint> matching;
    for (BoardPoint q : around)
        if (q.row >= 0 && q.row <= 21 && q.col >= 0 && q.col <= 21 && board[q.row][q.col] == v)
            matching.push_back(q);
    if (matching.empty()) {
        strings.push_back({p});
        return;
    }
    auto first = [&](BoardPoint q) {
        return std::find_if(strings.begin(), strings.end(), [&](const auto& s) { return Lists(s, q); });
    };
    auto receiving = first(matching[0]);
    // A pass with cell (21, 21) still at 4 gets here: it matches its neighbour (20, 21), a frame
    // cell that no string lists.
    if (receiving == strings.end())
        return;
    if (!Lists(*receiving, p))
        receiving->push_back(p);
    for (std::size_t i = 1; i < matching.size(); ++i) {
        auto other = first(matching[i]);
        // Two neighbours may share a string; without the second test it would be inserted into
        // itself and then erased.
        if (other != strings.end() && other != receiving) {
            receiving->insert(receiving->end(), other->begin(), other->end());
            strings.erase(other);
        }
    }
    strings.splice(strings.end(), strings, receiving);
}

void CReferenceGame::Remove(BoardPoint p)
{
    if (board[p.row][p.col] == 0)
        return;
    for (auto it = strings.begin(); it != strings.end();) {
        if (Lists(*it, p)) {
            for (BoardPoint q : *it)
                board[q.row][q.col] = 0;
            it = strings.erase(it);
        } else {
            ++it;
        }
    }
}

void CReferenceGame::Record(BoardPoint p)
{
    // currentMove already counts the new move, so after stepping back from 10 to 4 it is 5 here
    // and the entries from index 4 on are dropped.
    if (currentMove - 1 < static_cast<int>(moves.size()))
        moves.erase(moves.begin() + (currentMove - 1), moves.end());
    moves.push_back(p);
}

void CReferenceGame::PlayStone(int row, int col)
{
    lastX = col - 10;
    lastY = 10 - row;
    ++currentMove;
    const MoveColor mc = ColorOfMove(currentMove);
    board[row][col] = mc.color;
    lastColor = mc.name;
    round = mc.round;
    Record({row, col});
    Merge({row, col});
}

void CReferenceGame::PlayPass()
{
    ++passCount;
    ++justPassed;
    ++currentMove;
    const MoveColor mc = ColorOfMove(currentMove);
    lastColor = mc.name;
    round = mc.round;
    Record(PassPoint);
    Merge(PassPoint);
}

void CReferenceGame::PlayNull()
{
    ++currentMove;
    const MoveColor mc = ColorOfMove(currentMove);
    board[21][21] = mc.color;
    lastColor = mc.name;
    round = mc.round;
    Record(PassPoint);
    Merge(PassPoint);
}

// Entries outside the grid count as moves but touch nothing (the program's choice).
void CReferenceGame::Apply(int i)
{
    const BoardPoint p = moves[i];
    const MoveColor mc = ColorOfMove(i + 1);
    lastColor = mc.name;
    if (p.row < 0 || p.row > 21 || p.col < 0 || p.col > 21)
        return;
    lastY = 10 - p.row;
    lastX = p.col - 10;
    board[p.row][p.col] = mc.color;
    Merge(p);
}

void CReferenceGame::StepForward()
{
    if (currentMove == static_cast<int>(moves.size()))
        return;
    const int i = currentMove;
    currentMove = i + 1;
    round = ColorOfMove(i + 1).round;
    Apply(i);
}

void CReferenceGame::GoToEnd()
{
    while (currentMove < static_cast<int>(moves.size()))
        StepForward();
}

void CReferenceGame::StepBack()
{
    if (currentMove == 0)
        return;
    const int m = currentMove;
    // ClearBoard and not ResetBoard, so passCount and justPassed survive.
    ClearBoard();
    // From move 10 this replays entries 0 to 8; from move 1 none, so the last move's values stay.
    for (int i = 0; i <= m - 2; ++i)
        Apply(i);
    currentMove = m - 1;
    round = currentMove == 0 ? 0 : ColorOfMove(currentMove).round;
}
