#include "view/BoardCursor.h"

#include <algorithm>

bool CBoardCursor::Step(int dRow, int dCol)
{
    const bool bWasDrawn = IsDrawn();
    m_bSuspended = false;
    if (!m_bShown) {
        m_bShown = true;   // where it was: the first press shows it, the next ones move it
        return !bWasDrawn;
    }
    const BoardPoint before = m_point;
    m_point.row = std::clamp(m_point.row + dRow, kBoardFirst, kBoardLast);
    m_point.col = std::clamp(m_point.col + dCol, kBoardFirst, kBoardLast);
    return !bWasDrawn || !(m_point == before);
}

std::optional<CCursorKey> CursorKeyFor(int nKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad's arrows and Enter count as the others.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::ShiftModifier) {
        switch (nKey) {
        case Qt::Key_Left: return CCursorKey{CursorKeyAction::Move, 0, -1};
        case Qt::Key_Right: return CCursorKey{CursorKeyAction::Move, 0, 1};
        case Qt::Key_Up: return CCursorKey{CursorKeyAction::Move, -1, 0};
        case Qt::Key_Down: return CCursorKey{CursorKeyAction::Move, 1, 0};
        default: return std::nullopt;
        }
    }
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (nKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CCursorKey{CursorKeyAction::Place};
    case Qt::Key_Delete: return CCursorKey{CursorKeyAction::Remove};
    default: return std::nullopt;
    }
}
