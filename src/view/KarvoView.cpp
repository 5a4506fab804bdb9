// The board's input: mouse presses and the game commands, each one document operation.
#include "view/KarvoView.h"

#include "view/BoardAccessible.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "framework/core/UserInterface.h"

#include <QMouseEvent>
#include <QtMath>

CKarvoView::CKarvoView(QWidget* pParent) : CView(pParent)
{
    MapCommands();
    InstallBoardAccessibility();
}

CKarvoView::~CKarvoView() = default;

void CKarvoView::MapCommands()
{
    MapCommand(KarvoCmd::StepBack, [this] { Navigate(&CKarvoDoc::StepBack); });
    MapCommand(KarvoCmd::StepForward, [this] { Navigate(&CKarvoDoc::StepForward); });
    MapCommand(KarvoCmd::GoToStart, [this] { Navigate(&CKarvoDoc::GoToStart); });
    MapCommand(KarvoCmd::GoToEnd, [this] { Navigate(&CKarvoDoc::GoToEnd); });
    MapCommand(KarvoCmd::GoToMove, [this] { OnGoToMove(); });
    MapUpdate(KarvoCmd::GoToMove, [this] { return GetDocument() && GetDocument()->MoveCount() > 0; });
    // Each document operation tells every view itself.
    MapCommand(KarvoCmd::Pass, [this] { GetDocument()->PlayPass(); });
    MapCommand(KarvoCmd::NullMove, [this] { GetDocument()->PlayNullMoves(1); });
    MapCommand(KarvoCmd::NullMoves3, [this] { GetDocument()->PlayNullMoves(3); });
    MapCommand(KarvoCmd::NullMoves5, [this] { GetDocument()->PlayNullMoves(5); });
    MapCommand(KarvoCmd::NullToMove60, [this] { GetDocument()->PlayNullToMove60(); });
    MapCommand(KarvoCmd::AboutPoint, [this] { OnAboutPoint(); });
    MapCommand(StdCmd::FilePrint, [this] { OnFilePrint(); });
    MapCommand(StdCmd::FilePrintDirect, [this] { OnFilePrint(true); });
    MapCommand(StdCmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
}

void CKarvoView::Navigate(void (CKarvoDoc::*pfnStep)())
{
    (GetDocument()->*pfnStep)();
}

void CKarvoView::OnDocumentChanged(DocChange changes)
{
    if (!Any(changes, DocChange::Position | DocChange::Record))
        return;   // the flag, the path and the title are not drawn
    if (m_count) {
        m_count.reset();   // it counted a position that is gone: all of it goes
        m_shown.reset();
    }
    RepaintChanged();
    NotifyBoardChanged(this);
}

void CKarvoView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CKarvoDoc* pDoc = GetDocument())
        pDoc->GoToEnd();
}

std::optional<BoardPoint> CKarvoView::HitTestBoard(QPoint point) const
{
    return Geometry().HitTest(point.x(), point.y());
}

void CKarvoView::OnLButtonDown(QPoint point)
{
    if (const auto p = HitTestBoard(point))
        PlaceStoneAt(*p);
}

void CKarvoView::OnRButtonDown(QPoint point)
{
    if (const auto p = HitTestBoard(point))
        RemoveStringAt(*p);
}

void CKarvoView::PlaceStoneAt(BoardPoint p)
{
    CKarvoDoc* pDoc = GetDocument();
    if (pDoc->CellAt(p) != Stone::Empty) {
        AfxMessageBox(Str::MsgOccupied);
        return;
    }
    // Its notice changes that point's cell alone: the repaint need not look for others.
    m_placed = p;
    pDoc->PlayStone(p.row, p.col);
    m_placed.reset();
}

void CKarvoView::RemoveStringAt(BoardPoint p)
{
    CKarvoDoc* pDoc = GetDocument();
    if (pDoc->CellAt(p) == Stone::Empty) {
        AfxMessageBox(Str::MsgInvalidPoint);
        return;
    }
    // By hand, not a move: nothing is recorded and the document stays as modified as it was.
    pDoc->RemoveStringAt(p);
}

void CKarvoView::OnAboutPoint()
{
    // Answers about the upper-left star point only, whatever was clicked last.
    const bool bOccupied = GetDocument()->CellAt({4, 4}) != Stone::Empty;
    AfxMessageBox(bOccupied ? Str::MsgValidPoint : Str::MsgInvalidPoint);
}

// The logical pixel that holds a press: on a denser screen it can lie between
// two. Qt rounds a press from the window system to whole pixels on its way to
// the widget (position()), which would move it across a band's edge; only the
// position in the window (scenePosition()) keeps the fraction. An event made
// for the widget itself carries its own position there instead, and is taken
// as it is.
QPointF CKarvoView::PressPosition(const QMouseEvent& event) const
{
    const QWidget* pHost = windowHandle() ? this : nativeParentWidget();
    if (!pHost)
        return event.position();
    const QPointF inView = event.scenePosition() - QPointF(mapTo(pHost, QPoint(0, 0)));
    const QPointF delta = inView - event.position();
    if (qAbs(delta.x()) > 0.5 || qAbs(delta.y()) > 0.5)
        return event.position();
    return inView;
}

void CKarvoView::mousePressEvent(QMouseEvent* pEvent)
{
    CView::mousePressEvent(pEvent);   // a press makes this the active view first
    HideCursor();   // the mouse has taken over
    if (!GetDocument())
        return;
    const QPointF at = PressPosition(*pEvent);
    const QPoint point(qFloor(at.x()), qFloor(at.y()));
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown(point);
}

void CKarvoView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    // The second press of a double click does nothing: one stone, one removal.
    pEvent->accept();
}
