#pragma once

#include <Qt>

#include <optional>

// The board's own keys beside the accelerator table: each stands for a
// command of the table, carried the given number of times (fewer where the
// command becomes disabled on the way, at either end of the record).
struct CKeyCommand
{
    unsigned nID = 0;
    int nTimes = 1;
};

// Left/Right one move, Home/End the ends, Page Up/Down ten moves; Ctrl+G goes
// to a move. Any other key, or those keys with other modifiers, is none.
std::optional<CKeyCommand> CommandForKey(int nKey, Qt::KeyboardModifiers modifiers);

// Turns wheel turns into steps: one per notch of 120 eighths of a degree,
// fractions of a notch (fine-grained wheels, touchpads) kept for the next turn.
// Positive steps go forward: turning the wheel up (away) steps back.
class CWheelSteps
{
public:
    int Add(int nAngleDelta);
    void Reset() { m_nPending = 0; }

private:
    int m_nPending = 0;
};
