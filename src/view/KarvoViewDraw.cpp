// Painting the board: background, board and stones composed off-screen and copied
// in one piece, then the last-move marker and the recent move numbers on top.
#include "view/KarvoView.h"

#include "app/resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace {

constexpr int kNumberedMoves = 10;
const QColor kMarkerGrey(192, 192, 192);
const QColor kNumberRed(255, 0, 0);

// A record read from a file may hold anything; only entries on the grid's
// playing rows and columns (never the pass point) have a place to mark.
bool HasPlaceOnBoard(BoardPoint e)
{
    return e.row >= 0 && e.col >= 0 && e.row < 20 && e.col < 20;
}

// Device pixels to one logical pixel of what pDC paints on; a printer page counts as one.
qreal PixelRatio(const QPainter* pDC)
{
    return pDC->device() ? pDC->device()->devicePixelRatioF() : 1.0;
}

QPoint ToQPoint(CPixelPoint p)
{
    return {p.x, p.y};
}

} // namespace

CBoardGeometry CKarvoView::Geometry() const
{
    const CKarvoDoc* pDoc = GetDocument();
    return {pDoc->m_nOriginX, pDoc->m_nOriginY, pDoc->m_nCellSize};
}

bool CKarvoView::OnEraseBkgnd(QPainter*)
{
    // Everything is painted by OnDraw in one copy; erasing first would flicker.
    return true;
}

void CKarvoView::PrepareBackdrop(QSize size, qreal dpr, const CBoardGeometry& geometry)
{
    const QSize pixels = size * dpr;
    if (m_imgBackdrop.size() == pixels && m_imgBackdrop.devicePixelRatio() == dpr
        && m_ptBackdropBoard == geometry.BoardOrigin())
        return;
    m_imgBackdrop = QImage(pixels, QImage::Format_RGB32);
    m_imgBackdrop.setDevicePixelRatio(dpr);
    m_imgBackdrop.fill(Qt::white);
    m_ptBackdropBoard = geometry.BoardOrigin();

    QPainter painter(&m_imgBackdrop);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), LoadBitmap(Res::BmpBackground, dpr));
    // Pictures carry the ratio they were drawn for: one to one, never stretched.
    painter.drawImage(ToQPoint(m_ptBackdropBoard), LoadBitmap(Res::BmpBoard, dpr));

    m_imgBuffer = QImage(pixels, QImage::Format_RGB32);
    m_imgBuffer.setDevicePixelRatio(dpr);
}

void CKarvoView::ComposeBoard(const CKarvoDoc& doc, const CBoardGeometry& geometry)
{
    QPainter painter(&m_imgBuffer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_imgBackdrop);

    const qreal dpr = m_imgBuffer.devicePixelRatio();
    const QImage mask = LoadBitmap(Res::BmpMask, dpr);
    const QImage stones[] = {LoadBitmap(Res::BmpBlack, dpr), LoadBitmap(Res::BmpWhite, dpr),
                             LoadBitmap(Res::BmpThird, dpr)};
    // Stone squares never overlap, so all masks may go first and all stones after.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    for (int r = kBoardFirst; r <= kBoardLast; ++r)
        for (int c = kBoardFirst; c <= kBoardLast; ++c)
            if (const StoneColor v = doc.m_board[r][c]; v >= Stone::Black && v <= Stone::Third)
                painter.drawImage(ToQPoint(geometry.StoneOrigin({r, c})), mask);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (int r = kBoardFirst; r <= kBoardLast; ++r)
        for (int c = kBoardFirst; c <= kBoardLast; ++c)
            if (const StoneColor v = doc.m_board[r][c]; v >= Stone::Black && v <= Stone::Third)
                painter.drawImage(ToQPoint(geometry.StoneOrigin({r, c})), stones[v - Stone::Black]);
}

void CKarvoView::DrawLastMoveMarker(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry)
{
    if (doc.m_nCurrentMove <= 0 || static_cast<std::size_t>(doc.m_nCurrentMove) > doc.m_moves.size())
        return;
    const BoardPoint e = doc.m_moves[static_cast<std::size_t>(doc.m_nCurrentMove - 1)];
    if (!HasPlaceOnBoard(e))
        return;
    // It marks the point, not the stone: a stone removed by hand keeps its marker.
    const CPixelRect box = geometry.MarkerBox(e);
    // A pen one logical pixel wide, so that a denser screen shows the same outline finer,
    // not thinner; the disc covers the box, right and bottom out, at every pixel ratio.
    // Qt draws a line of one device pixel beside the path (right and below), a wider
    // one across it: the wider one's path goes through the pixel centres.
    const qreal centre = PixelRatio(pDC) > 1 ? 0.5 : 0.0;
    pDC->setPen(QPen(Qt::black, 1));
    pDC->setBrush(kMarkerGrey);
    pDC->drawEllipse(QRectF(box.left + centre, box.top + centre, box.right - box.left - 1, box.bottom - box.top - 1));
}

void CKarvoView::DrawMoveNumbers(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry)
{
    const int nApplied = std::min<int>(doc.m_nCurrentMove, static_cast<int>(doc.m_moves.size()));
    const int n = std::min(nApplied, kNumberedMoves);
    pDC->setBackgroundMode(Qt::TransparentMode);
    pDC->setPen(kNumberRed);
    const int ascent = pDC->fontMetrics().ascent();
    // Newest first, so where two entries share a point the older number ends on top.
    for (int i = 0; i < n; ++i) {
        const int k = nApplied - i;
        const BoardPoint e = doc.m_moves[static_cast<std::size_t>(k - 1)];
        if (!HasPlaceOnBoard(e) || doc.m_board[e.row][e.col] == Stone::Empty)
            continue;
        const CPixelPoint at = geometry.NumberOrigin(e);
        pDC->drawText(QPoint(at.x, at.y + ascent), QString::number(k));
    }
}

void CKarvoView::OnDraw(QPainter* pDC)
{
    const CKarvoDoc* pDoc = GetDocument();
    if (!pDoc || width() <= 0 || height() <= 0)
        return;
    const CBoardGeometry geometry = Geometry();
    // The client size, also on a printer page: the image keeps its pixel size there.
    PrepareBackdrop(size(), PixelRatio(pDC), geometry);
    ComposeBoard(*pDoc, geometry);
    pDC->drawImage(QPoint(0, 0), m_imgBuffer);
    DrawLastMoveMarker(pDC, *pDoc, geometry);
    DrawMoveNumbers(pDC, *pDoc, geometry);
}
