// A change repaints only what it changed: after any sequence of moves, removals
// and navigation, the picture kept up by those partial repaints is pixel for
// pixel a full repaint of the position by a view that never painted before.
#include "BoardFixture.h"
#include "DocTestAccess.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <random>

namespace {

QImage Target(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

QImage FullRepaint(CKarvoDoc& doc, QSize size, qreal ratio)
{
    CKarvoView fresh;
    fresh.SetDocument(&doc);
    fresh.resize(size);
    QImage image = Target(size, ratio);
    QPainter painter(&image);
    fresh.OnDraw(&painter);
    return image;
}

// One random change of the game: moves near one corner most of the time, so
// that strings form and numbers crowd, removals, passes, null moves and navigation.
int RandomStep(CKarvoDoc& doc, std::mt19937& rng)
{
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int op = in(0, 99);
    const BoardPoint p = op % 4 ? BoardPoint{in(1, 6), in(1, 6)} : BoardPoint{in(1, 19), in(1, 19)};
    if (op < 50) {
        if (doc.CellAt(p) == Stone::Empty)
            doc.PlayStone(p.row, p.col);
    } else if (op < 60) {
        doc.RemoveStringAt(p);
    } else if (op < 64) {
        doc.PlayPass();
    } else if (op < 67) {
        doc.PlayNullMoves(in(1, 3));
    } else if (op < 80) {
        doc.StepBack();
    } else if (op < 88) {
        doc.StepForward();
    } else if (op < 92) {
        doc.GoToMove(in(0, doc.MoveCount()));
    } else if (op < 95) {
        doc.GoToStart();
    } else {
        doc.GoToEnd();
    }
    return op;
}

TEST(PartialRepaint, KeepsThePixelsOfAFullRepaint)
{
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", seed " << seed);
            std::mt19937 rng(seed);
            CBoardFixture board;
            QImage screen = Target(board.view.size(), ratio);
            {
                QPainter painter(&screen);
                board.view.OnDraw(&painter);
            }
            for (int step = 0; step < 60; ++step) {
                CKarvoDoc& doc = board.doc;
                const int op = RandomStep(doc, rng);
                const QRegion changed = board.view.TakeChangedRegion();
                // Made at once from its bands, it is the region their union makes.
                QRegion united;
                for (const QRect& r : changed)
                    united += r;
                ASSERT_EQ(changed, united) << "step " << step << ", op " << op;
                QPainter painter(&screen);
                painter.setClipRegion(changed);
                board.view.OnDraw(&painter);
                painter.end();
                ASSERT_EQ(screen, FullRepaint(doc, board.view.size(), ratio)) << "step " << step << ", op " << op;
            }
        }
    }
}

// A record read from a file may hold entries on the frame row and column, which
// get the marker and a number but have no stone square: stepping on and off
// them repaints what a full repaint shows.
TEST(PartialRepaint, EntriesOnTheFrameKeepThePixelsOfAFullRepaint)
{
    CBoardFixture board;
    board.Play({{4, 4}, {5, 5}, {6, 6}, {7, 7}});
    CKarvoDocTestAccess::SetEntry(board.doc, 1, {0, 5});
    CKarvoDocTestAccess::SetEntry(board.doc, 2, {9, 0});
    board.doc.GoToStart();
    board.doc.GoToEnd();   // replayed with the frame's entries
    QImage screen = Target(board.view.size(), 1);
    {
        QPainter painter(&screen);
        board.view.OnDraw(&painter);
    }
    (void)board.view.TakeChangedRegion();
    for (int step = 0; step < 8; ++step) {
        if (step < 4)
            board.doc.StepBack();
        else
            board.doc.StepForward();
        QPainter painter(&screen);
        painter.setClipRegion(board.view.TakeChangedRegion());
        board.view.OnDraw(&painter);
        painter.end();
        ASSERT_EQ(screen, FullRepaint(board.doc, board.view.size(), 1)) << "step " << step;
    }
}

// Paint events of one widget, counted.
struct CPaintCounter : QObject
{
    int nPaints = 0;
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
    void WaitForPaint(int nBefore) const
    {
        while (nPaints == nBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// On the screen, Qt repaints what the changes asked for, and the view leaves
// out the marker and numbers outside the paint event's region: the window's
// pixels stay those of a full repaint all the same.
TEST(PartialRepaint, TheWindowKeepsThePixelsOfAFullRepaint)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        CBoardFixture board;
        CPaintCounter counter;
        board.view.installEventFilter(&counter);
        board.view.show();
        counter.WaitForPaint(0);
        for (int step = 0; step < 60; ++step) {
            const int nBefore = counter.nPaints;
            const int op = RandomStep(board.doc, rng);
            if (board.view.TakeChangedRegion().isEmpty())
                continue;   // nothing shown changed: no paint comes
            counter.WaitForPaint(nBefore);
            const QImage window = board.view.screen()->grabWindow(board.view.winId()).toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(window, FullRepaint(board.doc, board.view.size(), 1.0)) << "step " << step << ", op " << op;
        }
    }
}

// A stone repaints its square and what its numbers and marker touch, not the view.
TEST(PartialRepaint, AStoneAsksForLittleOfTheView)
{
    CBoardFixture board;
    board.Play({{4, 4}, {4, 5}, {10, 10}});
    board.view.TakeChangedRegion();
    board.doc.PlayStone(16, 16);
    const QRegion region = board.view.TakeChangedRegion();
    const QRect changed = region.boundingRect();
    EXPECT_TRUE(changed.intersects(QRect(board.At({16, 16}), QSize(1, 1))));
    EXPECT_TRUE(changed.intersects(QRect(board.At({10, 10}), QSize(1, 1))));   // the marker moved from there
    EXPECT_LT(region.rectCount(), 12);
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64{r.width()} * r.height();
    EXPECT_LT(area, qint64{800} * 700 / 20);
}

} // namespace

namespace {

// The marker stamped where pixels are whole gives the pixels of the disc drawn
// there, at every point of the board, over a background that is not plain.
TEST(MarkerStamp, GivesThePixelsOfTheDrawnDisc)
{
    constexpr CBoardGeometry geometry = CBoardFixture::kGeometry;
    for (const qreal ratio : {1.0, 2.0, 3.0}) {
        QImage background = Target(QSize(760, 700), ratio);
        {
            QPainter painter(&background);
            for (int y = 0; y < 700; y += 7)
                painter.fillRect(QRect(0, y, 760, 3), QColor(40, 90 + y % 120, 200));
        }
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int c = kBoardFirst; c <= kBoardLast; ++c) {
                const CPixelRect box = geometry.MarkerBox({r, c});
                QImage stamped = background;
                QImage drawn = background;
                {
                    QPainter painter(&stamped);
                    CKarvoView::DrawMarker(painter, box);
                }
                {
                    QPainter painter(&drawn);
                    const qreal centre = ratio > 1 ? 0.5 : 0.0;
                    painter.setPen(QPen(Qt::black, 1));
                    painter.setBrush(QColor(192, 192, 192));
                    painter.drawEllipse(QRectF(box.left + centre, box.top + centre, box.right - box.left - 1,
                                               box.bottom - box.top - 1));
                }
                ASSERT_EQ(stamped, drawn) << "ratio " << ratio << " at " << r << ", " << c;
            }
    }
}

} // namespace
