#include "view/NavigationKeys.h"

#include "resources/CommandIds.h"

namespace {

constexpr int kPageMoves = 10;
constexpr int kNotch = 120;

} // namespace

std::optional<CKeyCommand> CommandForKey(int nKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad's keys count as the others (with Num Lock off they are these).
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && nKey == Qt::Key_G)
        return CKeyCommand{KarvoCmd::GoToMove, 1};
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (nKey) {
    case Qt::Key_Left: return CKeyCommand{KarvoCmd::StepBack, 1};
    case Qt::Key_Right: return CKeyCommand{KarvoCmd::StepForward, 1};
    case Qt::Key_Home: return CKeyCommand{KarvoCmd::GoToStart, 1};
    case Qt::Key_End: return CKeyCommand{KarvoCmd::GoToEnd, 1};
    case Qt::Key_PageUp: return CKeyCommand{KarvoCmd::StepBack, kPageMoves};
    case Qt::Key_PageDown: return CKeyCommand{KarvoCmd::StepForward, kPageMoves};
    default: return std::nullopt;
    }
}

int CWheelSteps::Add(int nAngleDelta)
{
    m_nPending += nAngleDelta;
    const int nNotches = m_nPending / kNotch;   // towards zero: a part notch stays either way
    m_nPending -= nNotches * kNotch;
    return -nNotches;
}
