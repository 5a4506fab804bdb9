// The board's keys and wheel: each stands for navigation commands, carried
// along the same route as the menu's, so they do what those do and nothing
// where those are disabled or not handled (the info panel active).
#include "view/KarvoView.h"

#include "framework/core/UserInterface.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QWheelEvent>

void CKarvoView::RouteRepeated(unsigned nID, int nTimes)
{
    for (int i = 0; i < nTimes; ++i) {
        const bool bRan = m_fnRoute ? m_fnRoute(nID) : OnCmdMsg(nID);
        if (!bRan)
            break;
    }
}

void CKarvoView::OnGoToMove()
{
    CKarvoDoc* pDoc = GetDocument();
    const std::optional<int> n = UserInterface().AskMoveNumber(pDoc->CurrentMove(), pDoc->MoveCount());
    if (!n)
        return;
    pDoc->GoToMove(*n);   // one replay, one notice
}

void CKarvoView::keyPressEvent(QKeyEvent* pEvent)
{
    if (GetDocument() && OnCursorKey(*pEvent)) {
        pEvent->accept();
        return;
    }
    if (GetDocument() && IsCountKey(*pEvent)) {
        pEvent->accept();
        ToggleCount();
        return;
    }
    const std::optional<CKeyCommand> command = CommandForKey(pEvent->key(), pEvent->modifiers());
    if (!command || !GetDocument()) {
        CView::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    RouteRepeated(command->nID, command->nTimes);
}

void CKarvoView::wheelEvent(QWheelEvent* pEvent)
{
    pEvent->accept();
    if (!GetDocument())
        return;
    const int nSteps = m_wheel.Add(pEvent->angleDelta().y());
    RouteRepeated(nSteps < 0 ? KarvoCmd::StepBack : KarvoCmd::StepForward, nSteps < 0 ? -nSteps : nSteps);
}
