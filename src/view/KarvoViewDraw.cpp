// Painting the board: background, board and stones composed off-screen and copied
// in one piece (an empty board goes to the screen straight), then the last-move
// marker and the recent move numbers on top.
#include "view/KarvoView.h"

#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/MoveNumberText.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

namespace {

const QColor kMarkerGrey(192, 192, 192);

// A record read from a file may hold anything; only entries short of the grid's
// far frame (never the pass point) have a place to mark.
bool HasPlaceOnBoard(BoardPoint e)
{
    return IsShortOfFarFrame(e);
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

QPoint DevicePoint(CPixelPoint p, qreal dpr)
{
    return {static_cast<int>(std::lround(p.x * dpr)), static_cast<int>(std::lround(p.y * dpr))};
}

bool HasStones(const CKarvoDoc& doc)
{
    for (int r = kBoardFirst; r <= kBoardLast; ++r)
        for (int c = kBoardFirst; c <= kBoardLast; ++c)
            if (doc.CellAt({r, c}) >= Stone::Black && doc.CellAt({r, c}) <= Stone::Third)
                return true;
    return false;
}

// The stone each square of row r shows, 0 for none: what the buffer composes
// there.
void RowStones(const CKarvoDoc& doc, int r, std::int8_t* pOut)
{
    for (int c = kBoardFirst; c <= kBoardLast; ++c) {
        const StoneColor v = doc.CellAt({r, c});
        pOut[c - kBoardFirst] = static_cast<std::int8_t>(v >= Stone::Black && v <= Stone::Third ? v : 0);
    }
}

const quint32* PixelRow(const QImage& image, int y)
{
    return reinterpret_cast<const quint32*>(image.constBits() + y * image.bytesPerLine());
}

// An image's lines, its bits and stride read once: asking the image for them
// on every line of a square cost as much as composing the line.
class CPixelRows
{
public:
    explicit CPixelRows(const QImage& image) : m_pBits(image.constBits()), m_nStride(image.bytesPerLine()) {}
    const quint32* operator[](int y) const { return reinterpret_cast<const quint32*>(m_pBits + y * m_nStride); }

private:
    const uchar* m_pBits;
    qsizetype m_nStride;
};

// dst = (src | mask) & stone over n pixels, four at a time where it can.
void OrAnd(quint32* __restrict dst, const quint32* __restrict src, const quint32* __restrict mask,
           const quint32* __restrict stone, int n)
{
    using Quad = quint32 __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad a, m, s;
        std::memcpy(&a, src + i, sizeof a);
        std::memcpy(&m, mask + i, sizeof m);
        std::memcpy(&s, stone + i, sizeof s);
        const Quad r = (a | m) & s;
        std::memcpy(dst + i, &r, sizeof r);
    }
    for (; i < n; ++i)
        dst[i] = (src[i] | mask[i]) & stone[i];
}

// dst = (dst | mask) & stone over n pixels: a stone composed over what a line already holds.
void OrAndOver(quint32* __restrict dst, const quint32* __restrict mask, const quint32* __restrict stone, int n)
{
    using Quad = quint32 __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Quad a, m, s;
        std::memcpy(&a, dst + i, sizeof a);
        std::memcpy(&m, mask + i, sizeof m);
        std::memcpy(&s, stone + i, sizeof s);
        a = (a | m) & s;
        std::memcpy(dst + i, &a, sizeof a);
    }
    for (; i < n; ++i)
        dst[i] = (dst[i] | mask[i]) & stone[i];
}

// The board picture as it is stored (a palette of 8 bits, a quarter of its
// 32-bit copy), read line by line as the 32-bit copy holds its pixels.
class CBoardPixels
{
public:
    explicit CBoardPixels(qreal dpr)
        : m_image(LoadStoredBitmap(Res::BmpBoard, dpr))
    {
        if (m_image.format() != QImage::Format_Indexed8)
            return;
        const QList<QRgb> table = m_image.colorTable();
        for (std::size_t i = 0; i < m_lut.size(); ++i)
            m_lut[i] = 0xFF000000U | (i < static_cast<std::size_t>(table.size()) ? table[static_cast<qsizetype>(i)] : 0);
    }
    bool IsReadable() const
    {
        return m_image.format() == QImage::Format_RGB32 || m_image.format() == QImage::Format_Indexed8;
    }
    QSize Size() const { return m_image.size(); }
    // Pixels x to x + n - 1 of line y, all within the picture, into pOut.
    void Read(int y, int x, int n, quint32* pOut) const
    {
        if (m_image.format() == QImage::Format_RGB32) {
            std::memcpy(pOut, reinterpret_cast<const quint32*>(m_image.constScanLine(y)) + x,
                        static_cast<std::size_t>(n) * sizeof(quint32));
            return;
        }
        const uchar* pLine = m_image.constScanLine(y) + x;
        for (int i = 0; i < n; ++i)
            pOut[i] = m_lut[pLine[i]];
    }

private:
    QImage m_image;
    std::array<quint32, 256> m_lut{};
};

// Pictures carry the ratio they were drawn for: one to one, never stretched.
void DrawBoardPicture(QPainter& painter, qreal dpr, const CBoardGeometry& geometry)
{
    painter.drawImage(ToQPoint(geometry.BoardOrigin()), LoadBitmap(Res::BmpBoard, dpr));
}

bool IsWholeRatio(qreal dpr)
{
    return dpr == std::floor(dpr);
}

// The mask and the three stones at a ratio, all of one size and in 32 bits, or
// nothing when one is missing: the board then stays bare.
struct CStonePictures
{
    QImage mask;
    QImage stones[3];
};

std::optional<CStonePictures> StonePictures(qreal dpr)
{
    CStonePictures pictures{LoadBitmap(Res::BmpMask, dpr),
                            {LoadBitmap(Res::BmpBlack, dpr), LoadBitmap(Res::BmpWhite, dpr), LoadBitmap(Res::BmpThird, dpr)}};
    for (const QImage& stone : pictures.stones)
        if (stone.size() != pictures.mask.size() || stone.format() != QImage::Format_RGB32
            || pictures.mask.format() != QImage::Format_RGB32)
            return std::nullopt;
    return pictures;
}

// The device pixels of all the stone squares together, each side pixels wide.
QRect SquaresRect(const CBoardGeometry& geometry, qreal dpr, int side)
{
    return QRect(DevicePoint(geometry.StoneOrigin({kBoardFirst, kBoardFirst}), dpr),
                 DevicePoint(geometry.StoneOrigin({kBoardLast, kBoardLast}), dpr) + QPoint(side - 1, side - 1));
}

} // namespace

CBoardGeometry CKarvoView::Geometry() const
{
    return kBoardGeometry;
}

bool CKarvoView::OnEraseBkgnd(QPainter*)
{
    // Everything is painted by OnDraw in one copy; erasing first would flicker.
    return true;
}

std::optional<QRgb> CKarvoView::BackgroundColour(qreal dpr)
{
    // A fill covers the same pixels as the stretch only where pixels are whole.
    if (!IsWholeRatio(dpr))
        return std::nullopt;
    if (m_dBackgroundRatio != dpr) {
        m_dBackgroundRatio = dpr;
        m_background = BitmapOneColour(Res::BmpBackground, dpr);
        if (m_background)
            ReleaseBitmap(Res::BmpBackground);   // its colour is all that is used of it
    }
    return m_background;
}

void CKarvoView::DrawBackdrop(QPainter& painter, QSize size, qreal dpr, const CBoardGeometry& geometry,
                              const CKarvoDoc* pStones, const QRegion* pExposed)
{
    const QRect client(QPoint(0, 0), size);
    if (const std::optional<QRgb> colour = BackgroundColour(dpr)) {
        painter.fillRect(client, QColor::fromRgb(*colour));
        DrawBoardStraight(painter, pStones, pExposed ? pExposed->boundingRect() & client : client, dpr, geometry);
        return;
    }
    // stretched pixel for pixel, as a plain stretch blit does; no filtering
    painter.drawImage(client, LoadBitmap(Res::BmpBackground, dpr));
    DrawBoardPicture(painter, dpr, geometry);
}

void CKarvoView::PrepareBackdrop(QSize size, qreal dpr, const CBoardGeometry& geometry)
{
    const QSize pixels = size * dpr;
    if (m_imgBuffer.size() == pixels && m_imgBuffer.devicePixelRatio() == dpr
        && m_ptBackdropBoard == geometry.BoardOrigin())
        return;
    m_imgUnder = QImage();
    m_bComposed = false;
    m_imgBuffer = QImage(pixels, QImage::Format_RGB32);
    m_imgBuffer.setDevicePixelRatio(dpr);
    m_ptBackdropBoard = geometry.BoardOrigin();
    // A background of one colour covers the whole buffer at whole pixels: the
    // buffer's fill is the background, one pass over megabytes where two were.
    const std::optional<QRgb> colour = BackgroundColour(dpr);
    m_imgBuffer.fill(colour ? *colour : qRgb(255, 255, 255));
    if (colour) {
        // Over a fill, the board's lines go in as they are stored: the stored
        // picture is kept for the next size, its 32-bit copy never made.
        const CBoardPixels board(dpr);
        const QPoint at = DevicePoint(geometry.BoardOrigin(), dpr);
        const QRect area = QRect(at, board.Size()) & m_imgBuffer.rect();
        if (board.IsReadable() && !area.isEmpty()) {
            uchar* const pBits = m_imgBuffer.bits();
            const qsizetype nStride = m_imgBuffer.bytesPerLine();
            for (int y = area.top(); y <= area.bottom(); ++y)
                board.Read(y - at.y(), area.left() - at.x(), area.width(),
                           reinterpret_cast<quint32*>(pBits + y * nStride) + area.left());
        }
    } else {
        QPainter painter(&m_imgBuffer);
        DrawBackdrop(painter, size, dpr, geometry);
        painter.end();
        // Drawn once for each size: its decoded pixels would only take memory.
        ReleaseBitmap(Res::BmpBoard);
    }
    ReleaseBitmap(Res::BmpBackground);
}

// What lies under the stone squares, for restoring and composing them: a copy
// of that part of the buffer, taken while it still shows the backdrop there.
void CKarvoView::PrepareUnderStones(int side, const CBoardGeometry& geometry)
{
    const qreal dpr = m_imgBuffer.devicePixelRatio();
    const QRect squares = SquaresRect(geometry, dpr, side) & m_imgBuffer.rect();
    m_imgUnder = squares.isEmpty() ? QImage() : m_imgBuffer.copy(squares);
    m_ptUnder = squares.topLeft();
}

// Every stone square of the buffer is restored from what lies under it and, for a
// stone, composed as the mask ORed in (its disc turns white, its frame leaves the board)
// and then the stone ANDed in (its colours replace the white, its white surround leaves
// the board). One pass gives the pixels of the two: the frame is neutral to both, and
// where two squares touch, only frames meet. Outside the squares the buffer keeps the
// backdrop it was made with, so nothing else needs rewriting. The work goes line by
// line of the buffer, each across all nineteen squares of a row: memory in order.
void CKarvoView::ComposeBoard(const CKarvoDoc& doc, const CBoardGeometry& geometry)
{
    const qreal dpr = m_imgBuffer.devicePixelRatio();
    const std::optional<CStonePictures> pictures = StonePictures(dpr);
    if (!pictures)
        return;   // a picture is missing: the board stays bare
    const QImage& mask = pictures->mask;
    const QImage(&stones)[3] = pictures->stones;
    const int side = mask.width();
    if (m_imgUnder.isNull()) {
        // The buffer shows the backdrop in every square until a stone is composed.
        if (!HasStones(doc))
            return;
        PrepareUnderStones(side, geometry);
        if (m_imgUnder.isNull())
            return;   // no square within the client area
    }
    const int width = m_imgBuffer.width();
    const int height = m_imgBuffer.height();
    uchar* const pBits = m_imgBuffer.bits();   // detaches once, not per line
    const qsizetype nStride = m_imgBuffer.bytesPerLine();

    constexpr int kSquares = kBoardLast - kBoardFirst + 1;
    const bool bComposed = m_bComposed;
    const CPixelRows underRows(m_imgUnder);
    const CPixelRows maskRows(mask);
    const CPixelRows stoneRows[3] = {CPixelRows(stones[0]), CPixelRows(stones[1]), CPixelRows(stones[2])};
    for (int r = kBoardFirst; r <= kBoardLast; ++r) {
        // The squares of the row to rewrite: their left edges and stones (none
        // for a bare square).
        int lefts[kSquares];
        const CPixelRows* pStones[kSquares];
        int nSquares = 0;
        std::int8_t wanted[kSquares];
        RowStones(doc, r, wanted);
        std::int8_t* const composed = &m_composed[static_cast<std::size_t>((r - kBoardFirst) * kSquares)];
        // A square already showing what it must is left as it is; a square
        // meets its neighbours only where both show what lies under them.
        if (bComposed && std::memcmp(composed, wanted, sizeof wanted) == 0)
            continue;
        for (int k = 0; k < kSquares; ++k) {
            if (bComposed && composed[k] == wanted[k])
                continue;
            composed[k] = wanted[k];
            lefts[nSquares] = DevicePoint(geometry.StoneOrigin({r, kBoardFirst + k}), dpr).x();
            pStones[nSquares] = wanted[k] ? &stoneRows[wanted[k] - Stone::Black] : nullptr;
            ++nSquares;
        }
        if (nSquares == 0)
            continue;
        const int top = DevicePoint(geometry.StoneOrigin({r, kBoardFirst}), dpr).y();
        for (int y = std::max(top, 0); y < std::min(top + side, height); ++y) {
            auto* dst = reinterpret_cast<quint32*>(pBits + y * nStride);
            const quint32* under = underRows[y - m_ptUnder.y()];
            for (int k = 0; k < nSquares; ++k) {
                const int x0 = std::max(lefts[k], 0);
                const int x1 = std::min(lefts[k] + side, width);
                if (x0 >= x1)
                    continue;
                const quint32* src = under + (x0 - m_ptUnder.x());
                if (!pStones[k]) {
                    std::memcpy(dst + x0, src, static_cast<std::size_t>(x1 - x0) * sizeof(quint32));
                    continue;
                }
                const int dx = x0 - lefts[k];
                OrAnd(dst + x0, src, maskRows[y - top] + dx, (*pStones[k])[y - top] + dx, x1 - x0);
            }
        }
    }
    m_bComposed = true;
}

// Whether the stone squares can be composed from the board picture alone: all
// of them lie on it, one to one.
bool CKarvoView::CanComposeSquares(qreal dpr, const CBoardGeometry& geometry)
{
    const CBoardPixels board(dpr);
    const int side = LoadBitmap(Res::BmpMask, dpr).width();
    const QRect squares = SquaresRect(geometry, dpr, side);
    // Whole pixels and squares side by side, neither apart nor overlapping: they tile the rectangle.
    return IsWholeRatio(dpr) && board.IsReadable() && side > 0 && side == static_cast<int>(2 * geometry.Half() * dpr)
           && QRect(DevicePoint(geometry.BoardOrigin(), dpr), board.Size()).contains(squares);
}

// The board picture straight onto a painter over the background, with the
// stones of pStones (if any) composed as ComposeBoard composes them in the
// buffer: the part within bounds (logical pixels, within the client area)
// goes in strips of lines, each read from the stored picture and copied in one
// piece, so that no 32-bit copy of the board is made or kept.
void CKarvoView::DrawBoardStraight(QPainter& painter, const CKarvoDoc* pStones, const QRect& bounds, qreal dpr,
                                   const CBoardGeometry& geometry)
{
    const CBoardPixels board(dpr);
    const QPoint boardAt = DevicePoint(geometry.BoardOrigin(), dpr);
    // Whole pixels here (BackgroundColour): a logical pixel is dpr device pixels across.
    const QRect area = QRect(boardAt, board.Size()) & QRect(bounds.topLeft() * dpr, bounds.size() * dpr);
    if (!board.IsReadable() || area.isEmpty())
        return;
    std::optional<CStonePictures> pictures;
    if (pStones && HasStones(*pStones) && CanComposeSquares(dpr, geometry))
        pictures = StonePictures(dpr);
    constexpr int kSquares = kBoardLast - kBoardFirst + 1;
    std::array<std::int8_t, kSquares * kSquares> wanted{};
    QRect squares;
    int side = 0;
    if (pictures) {
        side = pictures->mask.width();
        squares = SquaresRect(geometry, dpr, side);
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            RowStones(*pStones, r, &wanted[static_cast<std::size_t>((r - kBoardFirst) * kSquares)]);
    }
    constexpr int kStripLines = 32;
    QImage strip(area.width(), std::min(kStripLines, area.height()), QImage::Format_RGB32);
    strip.setDevicePixelRatio(dpr);
    uchar* const pBits = strip.bits();
    const qsizetype nStride = strip.bytesPerLine();
    for (int y0 = area.top(); y0 <= area.bottom(); y0 += kStripLines) {
        const int nLines = std::min(kStripLines, area.bottom() + 1 - y0);
        for (int y = y0; y < y0 + nLines; ++y) {
            // Indexed from the view's left edge, as the squares are.
            quint32* const dst = reinterpret_cast<quint32*>(pBits + (y - y0) * nStride) - area.left();
            board.Read(y - boardAt.y(), area.left() - boardAt.x(), area.width(), dst + area.left());
            if (!pictures || y < squares.top() || y > squares.bottom())
                continue;
            // The squares tile the rectangle (CanComposeSquares).
            const int row = (y - squares.top()) / side;
            const int dy = (y - squares.top()) % side;
            const std::int8_t* pRow = &wanted[static_cast<std::size_t>(row * kSquares)];
            for (int k = 0; k < kSquares; ++k) {
                if (!pRow[k])
                    continue;
                const int left = squares.left() + k * side;
                const int x0 = std::max(left, area.left());
                const int x1 = std::min(left + side, area.right() + 1);
                if (x0 < x1)
                    OrAndOver(dst + x0, PixelRow(pictures->mask, dy) + (x0 - left),
                              PixelRow(pictures->stones[pRow[k] - Stone::Black], dy) + (x0 - left), x1 - x0);
            }
        }
        painter.drawImage(QPointF(area.left(), y0) / dpr, strip, QRect(0, 0, area.width(), nLines));
    }
}

// The buffer onto pDC with the marker and the numbers over it. Where pixels
// are whole, the part that can show goes rectangle by rectangle, each clipped to
// itself and its copy a straight copy of lines: through a clip of many
// rectangles at once, the raster engine would blend span by span (and hand
// large copies to other threads, whose waking costs more than the copy), and
// set up the clip's lines over the whole height for each glyph it draws. Each
// pixel lies in one rectangle and gets there what one pass would give it.
void CKarvoView::ShowBuffer(QPainter& painter, const CKarvoDoc& doc, const CBoardGeometry& geometry, qreal dpr,
                            const QRegion* pExposed)
{
    if (!pExposed || !IsWholeRatio(dpr) || pExposed->rectCount() <= 1) {
        painter.drawImage(QPoint(0, 0), m_imgBuffer);
        DrawOverlays(painter, doc, geometry, {pExposed, {}});
        return;
    }
    const int n = static_cast<int>(dpr);
    const QRect view(QPoint(0, 0), m_imgBuffer.size() / n);
    // Without a clip of the caller's (on the screen the paint event's region
    // clips by itself), each part's clip replaces the last, and none is left.
    const bool bOwnClip = !painter.hasClipping();
    for (const QRect& r : *pExposed) {
        const QRect part = r & view;
        if (part.isEmpty())
            continue;
        if (bOwnClip) {
            painter.setClipRect(part);
        } else {
            painter.save();
            painter.setClipRect(part, Qt::IntersectClip);
        }
        painter.drawImage(part.topLeft(), m_imgBuffer, QRect(part.topLeft() * n, part.size() * n));
        DrawOverlays(painter, doc, geometry, {pExposed, part, bOwnClip});
        if (!bOwnClip)
            painter.restore();
    }
    if (bOwnClip)
        painter.setClipping(false);
}

void CKarvoView::DrawOverlays(QPainter& painter, const CKarvoDoc& doc, const CBoardGeometry& geometry,
                              const CExposed& exposed)
{
    // Looked for once, and only when something is drawn.
    CRasterTargetOf target(painter, exposed.bClipIsPart ? &exposed.part : nullptr);
    DrawLastMoveMarker(&painter, doc, geometry, exposed, target);
    DrawMoveNumbers(&painter, doc, geometry, exposed, target);
}

void CKarvoView::DrawLastMoveMarker(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry,
                                    const CExposed& exposed, CRasterTargetOf& target)
{
    const std::vector<BoardPoint>& moves = doc.Moves();
    if (doc.CurrentMove() <= 0 || static_cast<std::size_t>(doc.CurrentMove()) > moves.size())
        return;
    const BoardPoint e = moves[static_cast<std::size_t>(doc.CurrentMove() - 1)];
    if (!HasPlaceOnBoard(e))
        return;
    // It marks the point, not the stone: a stone removed by hand keeps its marker.
    const CPixelRect box = geometry.MarkerBox(e);
    if (!exposed.Shows(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).adjusted(-1, -1, 1, 1)))
        return;   // its outline is not even built
    DrawMarker(*pDC, box, target.Get());
}

// A pen one logical pixel wide, so that a denser screen shows the same outline finer,
// not thinner; the disc covers the box, right and bottom out, at every pixel ratio.
// Qt draws a line of one device pixel beside the path (right and below), a wider
// one across it: the wider one's path goes through the pixel centres.
void CKarvoView::StrokeMarker(QPainter& painter, QRectF box, qreal dpr)
{
    const qreal centre = dpr > 1 ? 0.5 : 0.0;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kMarkerGrey);
    painter.drawEllipse(QRectF(box.left() + centre, box.top() + centre, box.width() - 1, box.height() - 1));
}

// Building the outline costs more than the rest of a stone's repaint: where
// pixels are whole and the drawing is not smoothed, the disc is drawn once into
// a picture of its own and stamped. Its pixels are all opaque or all clear, so
// the stamp gives what drawing it there would, and where the painter's pixels
// can be written straight, its opaque runs are copied there.
void CKarvoView::DrawMarker(QPainter& painter, const CPixelRect& box, const CRasterTarget* pTarget)
{
    // The target knows its ratio; a widget answers it through its screen, at a cost.
    const qreal dpr = pTarget ? pTarget->nRatio : PixelRatio(&painter);
    const QRectF rect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (!IsWholeRatio(dpr) || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster
        || painter.testRenderHint(QPainter::Antialiasing) || painter.transform().type() > QTransform::TxTranslate) {
        StrokeMarker(painter, rect, dpr);
        return;
    }
    static QImage s_stamp;
    static std::optional<COpaqueStamp> s_opaque;
    const QSize size = (QSizeF(rect.size() + QSizeF(2, 2)) * dpr).toSize();
    if (s_stamp.devicePixelRatio() != dpr || s_stamp.size() != size) {
        s_stamp = QImage(size, QImage::Format_ARGB32_Premultiplied);
        s_stamp.setDevicePixelRatio(dpr);
        s_stamp.fill(Qt::transparent);
        {
            QPainter stamp(&s_stamp);
            StrokeMarker(stamp, QRectF(QPointF(1, 1), rect.size()), dpr);
        }
        s_opaque = COpaqueStamp::Of(s_stamp);
    }
    const QPoint at(box.left - 1, box.top - 1);
    if (pTarget && s_opaque && pTarget->nRatio == dpr)
        s_opaque->Draw(*pTarget, pTarget->DevicePoint(at));
    else
        painter.drawImage(at, s_stamp);
}

void CKarvoView::DrawMoveNumbers(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry,
                                 const CExposed& exposed, CRasterTargetOf& target)
{
    const std::vector<BoardPoint>& moves = doc.Moves();
    const int nApplied = std::min<int>(doc.CurrentMove(), static_cast<int>(moves.size()));
    const int n = std::min(nApplied, kNumberedMoves);
    int ascent = -1;   // the font is set up for the first number drawn
    // Newest first, so where two entries share a point the older number ends on top.
    for (int i = 0; i < n; ++i) {
        const int k = nApplied - i;
        const BoardPoint e = moves[static_cast<std::size_t>(k - 1)];
        if (!HasPlaceOnBoard(e) || doc.CellAt(e) == Stone::Empty)
            continue;
        const CPixelPoint at = geometry.NumberOrigin(e);
        // One outside what is repainted is not even drawn.
        if (!exposed.Shows(CMoveNumberText::Box(ToQPoint(at), k)))
            continue;
        if (ascent < 0)
            ascent = m_numbers.Begin(*pDC, target.Get());
        m_numbers.Draw(*pDC, QPoint(at.x, at.y + ascent), k);
    }
}

void CKarvoView::PrefetchPictures(double dRatio)
{
    // The background is read for its colour alone, which takes no decoding to 32 bits.
    PrefetchBitmaps({Res::BmpMask, Res::BmpBlack, Res::BmpWhite, Res::BmpThird}, {Res::BmpBackground}, dRatio,
                    {Res::BmpBoard});
}

void CKarvoView::OnDraw(QPainter* pDC)
{
    const CKarvoDoc* pDoc = GetDocument();
    if (!pDoc || width() <= 0 || height() <= 0)
        return;
    const CBoardGeometry geometry = Geometry();
    const qreal dpr = PixelRatio(pDC);
    if (pDC->device() == this)
        m_rgnChanged = QRegion();   // painted now
    // What this paint can change: the paint event's region on the screen, the
    // clip elsewhere; the marker and numbers outside it are left out.
    std::optional<QRegion> clip;
    const QRegion* pExposed = nullptr;
    if (pDC->device() == this && m_pPaintRegion)
        pExposed = m_pPaintRegion;
    else if (pDC->device() != this && pDC->hasClipping())
        pExposed = &clip.emplace(pDC->clipRegion());
    const bool bFirstScreenPaint = pDC->device() == this && !m_bPaintedOnScreen;
    if (pDC->device() == this)
        m_bPaintedOnScreen = true;
    const bool bStones = HasStones(*pDoc);
    if (pDC->device() == this && m_imgBuffer.isNull() && (!bStones || bFirstScreenPaint) && BackgroundColour(dpr)
        && (!bStones || CanComposeSquares(dpr, geometry))) {
        // Until the first stone, and in the first frame, the screen gets the
        // backdrop straight (and the stones over it): the same pixels, without
        // making and copying a buffer of the whole view (most of the first
        // paint's cost). The next paint with stones makes the buffer.
        DrawBackdrop(*pDC, size(), dpr, geometry, bStones ? pDoc : nullptr, pExposed);
        DrawOverlays(*pDC, *pDoc, geometry, {pExposed, {}});
    } else {
        // The client size, also on a printer page: the image keeps its pixel size there.
        PrepareBackdrop(size(), dpr, geometry);
        ComposeBoard(*pDoc, geometry);
        ShowBuffer(*pDC, *pDoc, geometry, dpr, pExposed);
    }
    // Only on the screen, and only once the keyboard asked for it.
    if (pDC->device() == this && m_cursor.IsDrawn())
        DrawCursor(pDC, m_cursor.Point(), geometry);
    if (pDC->device() == this && m_count)
        DrawCount(pDC, *m_count, geometry);
}

void CKarvoView::paintEvent(QPaintEvent* pEvent)
{
    m_pPaintRegion = &pEvent->region();
    CView::paintEvent(pEvent);
    m_pPaintRegion = nullptr;
}

// The same choices as the drawing above: the stones of the board's points, the
// marked entry and the numbered ones.
CKarvoView::CShownBoard CKarvoView::ShownBoardOf(const CKarvoDoc& doc)
{
    CShownBoard shown;
    for (int r = kBoardFirst; r <= kBoardLast; ++r)
        RowStones(doc, r, &shown.stones[static_cast<std::size_t>((r - kBoardFirst) * 19)]);
    ShowMarks(doc, shown);
    return shown;
}

void CKarvoView::ShowMarks(const CKarvoDoc& doc, CShownBoard& shown)
{
    shown.marker.reset();
    shown.numbers = {};
    shown.nNumbers = 0;
    const std::vector<BoardPoint>& moves = doc.Moves();
    const int nApplied = std::min<int>(doc.CurrentMove(), static_cast<int>(moves.size()));
    if (nApplied > 0 && HasPlaceOnBoard(moves[static_cast<std::size_t>(nApplied - 1)]))
        shown.marker = moves[static_cast<std::size_t>(nApplied - 1)];
    for (int i = 0; i < std::min(nApplied, kNumberedMoves); ++i) {
        const int k = nApplied - i;
        const BoardPoint e = moves[static_cast<std::size_t>(k - 1)];
        if (HasPlaceOnBoard(e) && doc.CellAt(e) != Stone::Empty)
            shown.numbers[static_cast<std::size_t>(shown.nNumbers++)] = {e, k};
    }
}

// The stone squares of the points whose stone, marker or numbers changed. A
// square holds its marker's box with room for the outline's smoothed edge and,
// with the fonts in use, its numbers' boxes too; a box that reaches out of its
// square goes in as well. Squares side by side in a row go in as one
// rectangle: each rectangle of a paint costs more than its pixels do.
QRegion CKarvoView::RegionBetween(const CShownBoard& before, const CShownBoard& after) const
{
    const CBoardGeometry geometry = Geometry();
    constexpr int kFringe = 2;
    constexpr int kSide = kBoardLast - kBoardFirst + 1;
    const int side = 2 * geometry.Half();
    std::array<std::uint32_t, kSide> rows{};   // the changed points of each row, a bit a column
    QRegion region;   // the boxes that reach out of their squares, rarely any
    const auto square = [&](BoardPoint p) {
        const CPixelPoint at = geometry.StoneOrigin(p);
        return QRect(at.x, at.y, side, side);
    };
    const auto add = [&](BoardPoint p, const QRect& box) {
        // A record's entry on the frame has no stone square: its box goes in whole.
        if (!IsOnBoard(p)) {
            region += box;
            return;
        }
        rows[static_cast<std::size_t>(p.row - kBoardFirst)] |= 1u << (p.col - kBoardFirst);
        if (!square(p).contains(box))
            region += box;
    };
    for (std::size_t r = 0; r < kSide; ++r)
        if (std::memcmp(&before.stones[r * kSide], &after.stones[r * kSide], kSide) != 0)
            for (std::size_t c = 0; c < kSide; ++c)
                rows[r] |= std::uint32_t{before.stones[r * kSide + c] != after.stones[r * kSide + c]} << c;
    if (before.marker != after.marker)
        for (const std::optional<BoardPoint>& p : {before.marker, after.marker})
            if (p) {
                const CPixelRect box = geometry.MarkerBox(*p);
                add(*p, QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))
                            .adjusted(-kFringe, -kFringe, kFringe, kFringe));
            }
    if (before.numbers != after.numbers || before.nNumbers != after.nNumbers) {
        // A number that stays where it was is drawn again wherever it meets the
        // region, over whatever changed: only those that come or go add to it.
        const auto listed = [](const CShownBoard& shown) {
            return std::span(shown.numbers).first(static_cast<std::size_t>(shown.nNumbers));
        };
        for (const auto& [shown, other] : {std::pair{&before, &after}, std::pair{&after, &before}})
            for (const auto& [p, k] : listed(*shown))
                if (std::ranges::find(listed(*other), std::pair{p, k}) == listed(*other).end())
                    add(p, CMoveNumberText::Box(ToQPoint(geometry.NumberOrigin(p)), k));
    }
    // The squares' runs, row by row and left to right, are a region's bands as
    // they stand: made into one at once, with no union's allocations. Rows that
    // abut with the same runs share a band, as a region keeps them.
    QVarLengthArray<QRect, 32> runs;   // made as they come: a stone's are a few
    int nBandStart = 0;   // the previous band's first run
    int nBand = 0;        // and its count
    for (int r = 0; r < kSide; ++r) {
        const int nStart = static_cast<int>(runs.size());
        for (std::uint32_t bits = rows[static_cast<std::size_t>(r)]; bits;) {
            const int first = std::countr_zero(bits);
            const int last = first + std::countr_one(bits >> first) - 1;
            bits &= ~0u << last << 1;
            // A pixel wider on the left, where the neighbour's stone square shows
            // no number: the glyphs of a number then lie strictly inside what
            // is repainted, and the raster engine blends them without going
            // through the clip line by line.
            runs.append(square({kBoardFirst + r, kBoardFirst + first})
                            .united(square({kBoardFirst + r, kBoardFirst + last}))
                            .adjusted(-1, 0, 0, 0));
        }
        const int n = static_cast<int>(runs.size()) - nStart;
        if (n == 0)
            continue;
        const auto at = [&](int i) -> QRect& { return runs[i]; };
        bool bSame = nBand == n && at(nBandStart).bottom() + 1 == at(nStart).top();
        for (int i = 0; bSame && i < n; ++i)
            bSame = at(nBandStart + i).left() == at(nStart + i).left()
                    && at(nBandStart + i).right() == at(nStart + i).right();
        if (bSame) {
            for (int i = 0; i < n; ++i)
                at(nBandStart + i).setBottom(at(nStart + i).bottom());
            runs.resize(nStart);
        } else {
            nBandStart = nStart;
            nBand = n;
        }
    }
    if (runs.isEmpty())
        return region;
    QRegion squares;
    squares.setRects(runs.data(), static_cast<int>(runs.size()));
    return region.isEmpty() ? squares : squares.united(region);
}

// A change repaints what it changed; the first, or one after the count showed, all.
void CKarvoView::RepaintChanged()
{
    const CKarvoDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CShownBoard after;
    if (m_shown && m_placed && IsOnBoard(*m_placed)) {
        // A stone placed here: the rest of the board is as it was shown.
        after = *m_shown;
        std::int8_t row[19];
        RowStones(*pDoc, m_placed->row, row);
        after.stones[static_cast<std::size_t>((m_placed->row - kBoardFirst) * 19 + (m_placed->col - kBoardFirst))] =
            row[m_placed->col - kBoardFirst];
        ShowMarks(*pDoc, after);
    } else {
        after = ShownBoardOf(*pDoc);
    }
    const QRegion region = m_shown ? RegionBetween(*m_shown, after) : QRegion(rect());
    m_shown = std::move(after);
    if (m_rgnChanged.isEmpty())
        m_rgnChanged = region;   // shared, not united
    else
        m_rgnChanged += region;
    update(region);
}
