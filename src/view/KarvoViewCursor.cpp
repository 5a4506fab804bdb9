// The keyboard's cursor: Shift + arrows show and move it, Enter and Delete do
// at its point what a left and a right click there do.
#include "view/KarvoView.h"

#include "view/BoardAccessible.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A thin outline just inside the stone's square, in a blue that stands out
// on the wood, on the stones of every colour and beside the red numbers.
const QColor kCursorBlue(0, 90, 255);
constexpr int kCursorPen = 2;

} // namespace

bool CKarvoView::OnCursorKey(const QKeyEvent& event)
{
    const std::optional<CCursorKey> key = CursorKeyFor(event.key(), event.modifiers());
    if (!key)
        return false;
    if (key->action == CursorKeyAction::Move) {
        const BoardPoint before = m_cursor.Point();
        if (m_cursor.Step(key->dRow, key->dCol)) {
            UpdateCursorSquare(before);
            UpdateCursorSquare(m_cursor.Point());
        }
        NotifyCursorMoved(this);   // also at an edge: the point is said again
        return true;
    }
    // Enter and Delete are the cursor's only while it shows.
    if (!m_cursor.IsShown())
        return false;
    if (key->action == CursorKeyAction::Place)
        PlaceStoneAt(m_cursor.Point());
    else
        RemoveStringAt(m_cursor.Point());
    return true;
}

void CKarvoView::HideCursor()
{
    if (!m_cursor.IsShown())
        return;
    const bool bWasDrawn = m_cursor.IsDrawn();
    m_cursor.Hide();
    if (bWasDrawn)
        UpdateCursorSquare(m_cursor.Point());
}

void CKarvoView::focusInEvent(QFocusEvent* pEvent)
{
    CView::focusInEvent(pEvent);
    if (m_cursor.IsShown() && !m_cursor.IsDrawn()) {
        m_cursor.Resume();
        UpdateCursorSquare(m_cursor.Point());
    }
}

void CKarvoView::focusOutEvent(QFocusEvent* pEvent)
{
    CView::focusOutEvent(pEvent);
    // A box or a menu over the window takes the keyboard for a while, and
    // gives it back; anything else (the other pane, another window) ends it.
    // A menu opened by its key (Alt+P, F10) takes it for the menu bar first.
    const Qt::FocusReason reason = pEvent->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason) {
        if (m_cursor.IsDrawn()) {
            m_cursor.Suspend();
            UpdateCursorSquare(m_cursor.Point());
        }
        return;
    }
    HideCursor();
}

void CKarvoView::UpdateCursorSquare(BoardPoint p)
{
    const CBoardGeometry geometry = Geometry();
    const CPixelPoint origin = geometry.StoneOrigin(p);
    const int side = 2 * geometry.Half();
    update(origin.x, origin.y, side, side);
}

void CKarvoView::DrawCursor(QPainter* pDC, BoardPoint p, const CBoardGeometry& geometry)
{
    const CPixelPoint origin = geometry.StoneOrigin(p);
    const int side = 2 * geometry.Half();
    pDC->save();
    pDC->setRenderHint(QPainter::Antialiasing, false);
    pDC->setBrush(Qt::NoBrush);
    pDC->setPen(QPen(kCursorBlue, kCursorPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen's width lies inside the square: nothing of the neighbours is touched.
    const qreal inset = kCursorPen / 2.0;
    pDC->drawRect(QRectF(origin.x + inset, origin.y + inset, side - kCursorPen, side - kCursorPen));
    pDC->restore();
}
