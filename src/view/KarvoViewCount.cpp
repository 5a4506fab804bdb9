// The count of the position on the board (the C key): a small square of its
// owner's colour on each counted empty point and the totals under the board.
// Drawn over the composed board on the screen only; the same key or any
// change of the position takes it away.
#include "view/KarvoView.h"

#include "view/BoardAccessible.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kMarkSide = 10;
constexpr int kTotalsGap = 4;
constexpr int kTotalsHeight = 24;

QColor OwnerColour(StoneColor c)
{
    switch (c) {
    case Stone::Black: return QColor(0, 0, 0);
    case Stone::White: return QColor(255, 255, 255);
    default: return QColor(128, 128, 128);   // the third colour's stone runs from white to black
    }
}

} // namespace

bool CKarvoView::IsCountKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_C && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void CKarvoView::ToggleCount()
{
    if (m_count) {
        HideCount();
        return;
    }
    m_count = CountArea(CellsOf(*GetDocument()));
    update();
    NotifyBoardChanged(this);
}

void CKarvoView::HideCount()
{
    if (!m_count)
        return;
    m_count.reset();
    update();
    NotifyBoardChanged(this);
}

QString CKarvoView::CountTotalsText(const CAreaCount& count)
{
    return QStringLiteral("黑 %1   白 %2   花 %3   单官 %4")
        .arg(count.Total(Stone::Black))
        .arg(count.Total(Stone::White))
        .arg(count.Total(Stone::Third))
        .arg(count.neutral);
}

void CKarvoView::DrawCount(QPainter* pDC, const CAreaCount& count, const CBoardGeometry& geometry)
{
    pDC->save();
    pDC->setRenderHint(QPainter::Antialiasing, false);
    pDC->setPen(QPen(QColor(60, 60, 60), 1));
    for (int i = 0; i < kBoardPoints; ++i) {
        const StoneColor owner = count.owner[static_cast<std::size_t>(i)];
        if (owner == Stone::Empty)
            continue;
        const CPixelPoint origin = geometry.StoneOrigin(BoardPointAt(i));
        const int inset = geometry.Half() - kMarkSide / 2;
        pDC->setBrush(OwnerColour(owner));
        pDC->drawRect(origin.x + inset, origin.y + inset, kMarkSide - 1, kMarkSide - 1);
    }
    // The totals just under the board, on a light band of their own.
    const CPixelPoint board = geometry.BoardOrigin();
    const QRect band(board.x, board.y + Picture::kBoardSize + kTotalsGap, Picture::kBoardSize, kTotalsHeight);
    pDC->setPen(Qt::NoPen);
    pDC->setBrush(QColor(255, 255, 255, 230));
    pDC->drawRect(band);
    pDC->setPen(Qt::black);
    pDC->setFont(CMoveNumberText::Font());   // its own, whatever this paint drew before it
    pDC->drawText(band, Qt::AlignCenter, CountTotalsText(count));
    pDC->restore();
}
