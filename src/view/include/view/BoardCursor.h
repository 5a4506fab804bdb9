#pragma once

#include "model/BoardPoint.h"

#include <Qt>

#include <optional>

// The keyboard's point on the board, for play without a mouse. Nothing of it
// shows until the first Shift + arrow, which shows it where it last was (the
// centre at first); every further one moves it a point, stopping at the edge.
class CBoardCursor
{
public:
    // Shows the cursor, or moves it by (dRow, dCol). True when what is drawn changed.
    bool Step(int dRow, int dCol);
    // Gone until the next Shift + arrow (a press of the mouse, the focus elsewhere).
    void Hide() { m_bShown = false; }
    // Out of sight while the window is not the user's (a box over it, a menu),
    // back when the board has the keyboard again.
    void Suspend() { m_bSuspended = true; }
    void Resume() { m_bSuspended = false; }

    bool IsShown() const { return m_bShown; }
    bool IsDrawn() const { return m_bShown && !m_bSuspended; }
    BoardPoint Point() const { return m_point; }

private:
    BoardPoint m_point{10, 10};
    bool m_bShown = false;
    bool m_bSuspended = false;
};

// What a key does to the cursor and at its point.
enum class CursorKeyAction { Move, Place, Remove };
struct CCursorKey
{
    CursorKeyAction action = CursorKeyAction::Move;
    int dRow = 0;
    int dCol = 0;
};

// Shift + an arrow moves; Enter (either key) places the next stone; Delete
// removes the string. None for any other key or modifiers.
std::optional<CCursorKey> CursorKeyFor(int nKey, Qt::KeyboardModifiers modifiers);
