#pragma once

#include "exchange/AreaCount.h"
#include "framework/qt/RasterTarget.h"
#include "framework/qt/View.h"
#include "model/KarvoDoc.h"
#include "view/BoardCursor.h"
#include "view/BoardGeometry.h"
#include "view/MoveNumberText.h"
#include "view/NavigationKeys.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <array>
#include <vector>

#include <functional>
#include <utility>
#include <optional>

// The board: painting, the mouse, and the game commands.
class CKarvoView : public CView
{
public:
    explicit CKarvoView(QWidget* pParent = nullptr);
    ~CKarvoView() override;

    CKarvoDoc* GetDocument() const { return static_cast<CKarvoDoc*>(CView::GetDocument()); }

    // Starts decoding the board's pictures for screens of the ratio, ahead of the first paint.
    static void PrefetchPictures(double dRatio);

    void OnInitialUpdate() override;
    // Repaints, takes the count away and tells a screen reader when the position changed.
    void OnDocumentChanged(DocChange changes) override;
    void OnDraw(QPainter* pDC) override;

    // The point a press at client position point selects, if any.
    std::optional<BoardPoint> HitTestBoard(QPoint point) const;

    void OnLButtonDown(QPoint point);
    void OnRButtonDown(QPoint point);
    // What a left and a right click on p do, from the mouse or the keyboard.
    void PlaceStoneAt(BoardPoint p);
    void RemoveStringAt(BoardPoint p);

    // The last-move marker over box, on any painter (written straight into
    // pTarget, painter's, where there is one).
    static void DrawMarker(QPainter& painter, const CPixelRect& box, const CRasterTarget* pTarget = nullptr);

    // The keyboard's cursor (Shift + arrows, Enter, Delete).
    const CBoardCursor& Cursor() const { return m_cursor; }

    // What the changes of the game since the last paint (or the last call)
    // asked to repaint: the squares, markers and numbers that changed, or the
    // whole view.
    QRegion TakeChangedRegion() { return std::exchange(m_rgnChanged, QRegion()); }

    // The count shown over the board (the C key), while it shows.
    const std::optional<CAreaCount>& ShownCount() const { return m_count; }
    static QString CountTotalsText(const CAreaCount& count);

    // Where the board's own keys and the wheel send their commands: the
    // frame's route (which knows the active pane). Without one, to the view.
    void SetCommandRouter(std::function<bool(unsigned)> fnRoute) { m_fnRoute = std::move(fnRoute); }

protected:
    bool OnEraseBkgnd(QPainter* pDC) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    void MapCommands();
    QPointF PressPosition(const QMouseEvent& event) const;
    void OnAboutPoint();
    // True when the key was the cursor's.
    bool OnCursorKey(const QKeyEvent& event);
    void HideCursor();
    // Repaints the cursor's square at p (the stone square, with its outline).
    void UpdateCursorSquare(BoardPoint p);
    static void DrawCursor(QPainter* pDC, BoardPoint p, const CBoardGeometry& geometry);
    static bool IsCountKey(const QKeyEvent& event);
    void ToggleCount();
    void HideCount();
    static void DrawCount(QPainter* pDC, const CAreaCount& count, const CBoardGeometry& geometry);
    void Navigate(void (CKarvoDoc::*pfnStep)());
    void OnGoToMove();
    // Carries nID up to nTimes, stopping once it is not carried out.
    void RouteRepeated(unsigned nID, int nTimes);

    CBoardGeometry Geometry() const;
    void PrepareBackdrop(QSize size, qreal dpr, const CBoardGeometry& geometry);
    std::optional<QRgb> BackgroundColour(qreal dpr);
    // The background and the board, with the stones of pStones where the
    // board is drawn straight (see DrawBoardStraight), then only as much of it
    // as *pExposed's bounds hold.
    void DrawBackdrop(QPainter& painter, QSize size, qreal dpr, const CBoardGeometry& geometry,
                      const CKarvoDoc* pStones = nullptr, const QRegion* pExposed = nullptr);
    void PrepareUnderStones(int side, const CBoardGeometry& geometry);
    void ComposeBoard(const CKarvoDoc& doc, const CBoardGeometry& geometry);
    static bool CanComposeSquares(qreal dpr, const CBoardGeometry& geometry);
    static void DrawBoardStraight(QPainter& painter, const CKarvoDoc* pStones, const QRect& bounds, qreal dpr,
                                  const CBoardGeometry& geometry);
    // What one pass of a paint can change: all of the view, a region (not
    // null), or one rectangle of that region (not empty).
    struct CExposed
    {
        const QRegion* pRegion = nullptr;
        QRect part;
        bool bClipIsPart = false;   // the painter's own clip is part, just set
        bool Shows(const QRect& r) const
        {
            return !part.isEmpty() ? part.intersects(r) : !pRegion || pRegion->intersects(r);
        }
    };
    void ShowBuffer(QPainter& painter, const CKarvoDoc& doc, const CBoardGeometry& geometry, qreal dpr,
                    const QRegion* pExposed);
    void DrawOverlays(QPainter& painter, const CKarvoDoc& doc, const CBoardGeometry& geometry, const CExposed& exposed);
    static constexpr int kNumberedMoves = 10;   // the last ten moves carry their numbers
    // What a paint shows of the game, to repaint only what a change changed.
    struct CShownBoard
    {
        std::array<std::int8_t, 19 * 19> stones{};   // 0, or the stone's colour
        std::optional<BoardPoint> marker;
        std::array<std::pair<BoardPoint, int>, kNumberedMoves> numbers{};   // the first nNumbers
        int nNumbers = 0;
        friend bool operator==(const CShownBoard&, const CShownBoard&) = default;
    };
    static CShownBoard ShownBoardOf(const CKarvoDoc& doc);
    // The marked entry and the numbered ones of doc into shown, over what it held.
    static void ShowMarks(const CKarvoDoc& doc, CShownBoard& shown);
    QRegion RegionBetween(const CShownBoard& before, const CShownBoard& after) const;
    void RepaintChanged();

    static void StrokeMarker(QPainter& painter, QRectF box, qreal dpr);
    static void DrawLastMoveMarker(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry,
                                   const CExposed& exposed, CRasterTargetOf& target);
    void DrawMoveNumbers(QPainter* pDC, const CKarvoDoc& doc, const CBoardGeometry& geometry, const CExposed& exposed,
                         CRasterTargetOf& target);

    // The background stretched over the client area with the board on it, made
    // when size or pixel ratio change (for the screen, not before a stone is on); each paint rewrites only its stone squares,
    // from what lies under them (m_imgUnder, its top left at m_ptUnder), which is
    // kept from the first paint with a stone on.
    QImage m_imgBuffer;
    CPixelPoint m_ptBackdropBoard{-1, -1};
    QImage m_imgUnder;
    QPoint m_ptUnder;
    // The background picture's one colour, when it has one: stretched, it is a
    // fill of that colour, and its decoded pixels need not be kept for it.
    std::optional<QRgb> m_background;
    qreal m_dBackgroundRatio = 0;
    // The stone composed in each square of the buffer (0 none), while m_bComposed.
    std::array<std::int8_t, 19 * 19> m_composed{};
    bool m_bComposed = false;
    bool m_bPaintedOnScreen = false;   // the first frame goes to the screen straight
    CMoveNumberText m_numbers;
    std::optional<CShownBoard> m_shown;
    std::optional<BoardPoint> m_placed;   // the stone being placed here, until its notice has come
    QRegion m_rgnChanged;
    const QRegion* m_pPaintRegion = nullptr;   // the region of the paint event under way

    std::function<bool(unsigned)> m_fnRoute;
    CWheelSteps m_wheel;
    CBoardCursor m_cursor;
    std::optional<CAreaCount> m_count;
};
