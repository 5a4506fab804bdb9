// The count on the board (the C key): marks on the counted points and the
// totals, taken away by the same key or any change of the position.
#include "exchange/AreaCount.h"
#include "view/BoardFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CountView : public testing::Test
{
protected:
    CountView()
    {
        board.view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&board.view));
        // Black closes the top-left corner, white the bottom-right one; the
        // third colour's stone (move 63) joins the open middle, which is neutral.
        board.Play({{1, 2}, {19, 18}, {2, 1}, {18, 19}});
        board.doc.PlayNullToMove60();
        board.Play({{10, 10}, {10, 12}, {5, 5}});
    }
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&board.view, static_cast<Qt::Key>(nKey), modifiers);
    }
    static QPoint Centre(BoardPoint p)
    {
        const CPixelPoint o = CBoardFixture::kGeometry.StoneOrigin(p);
        return {o.x + CBoardFixture::kGeometry.Half(), o.y + CBoardFixture::kGeometry.Half()};
    }

    CBoardFixture board;
};

TEST_F(CountView, TheKeyShowsTheCountOfTheBoardAndTakesItAway)
{
    const QImage before = board.Render();
    Key(Qt::Key_C);
    ASSERT_TRUE(board.view.ShownCount());
    const CAreaCount& count = *board.view.ShownCount();
    // What --score counts for the record's end, where nothing was removed.
    const CAreaCount scored = CountArea(FinalCells(board.doc.Moves()));
    EXPECT_EQ(count.owner, scored.owner);
    EXPECT_EQ(count.stones, scored.stones);
    EXPECT_EQ(count.area, scored.area);
    EXPECT_EQ(count.neutral, scored.neutral);
    EXPECT_EQ(count.area[Stone::Black], 1);
    EXPECT_EQ(count.area[Stone::White], 1);
    EXPECT_EQ(CKarvoView::CountTotalsText(count), QStringLiteral("黑 4   白 4   花 1   单官 352"));

    const QImage shown = board.Render();
    EXPECT_EQ(shown.pixel(Centre({1, 1})), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(Centre({19, 19})), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(Centre({10, 15})), before.pixel(Centre({10, 15})));   // neutral: no mark
    EXPECT_EQ(shown.pixel(Centre({10, 10})), before.pixel(Centre({10, 10})));   // a stone: no mark
    EXPECT_NE(shown.copy(0, 624, 750, 24), before.copy(0, 624, 750, 24));       // the totals under the board

    // A page or a picture of the board never shows it.
    QImage page(board.view.size(), QImage::Format_RGB32);
    QPainter painter(&page);
    board.view.OnDraw(&painter);
    painter.end();
    EXPECT_EQ(page.pixel(Centre({1, 1})), before.pixel(Centre({1, 1})));

    // A screen reader reads the totals with the position.
    QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(&board.view);
    ASSERT_NE(pAccessible, nullptr);
    EXPECT_TRUE(pAccessible->text(QAccessible::Description).endsWith(QStringLiteral("；黑 4   白 4   花 1   单官 352")))
        << pAccessible->text(QAccessible::Description).toStdString();

    Key(Qt::Key_C);
    EXPECT_FALSE(board.view.ShownCount());
    EXPECT_EQ(board.Render(), before);
    EXPECT_FALSE(pAccessible->text(QAccessible::Description).contains(QStringLiteral("单官")));
}

TEST_F(CountView, RemovalsByHandCountAndAnyChangeTakesItAway)
{
    board.doc.RemoveStringAt({1, 2});   // the corner opens to the middle
    Key(Qt::Key_C);
    ASSERT_TRUE(board.view.ShownCount());
    EXPECT_EQ(board.view.ShownCount()->area[Stone::Black], 0);
    EXPECT_EQ(board.view.ShownCount()->stones[Stone::Black], 2);

    board.doc.StepBack();
    EXPECT_FALSE(board.view.ShownCount());
    Key(Qt::Key_C);
    board.doc.PlayStone(15, 15);
    EXPECT_FALSE(board.view.ShownCount());
    Key(Qt::Key_C);
    board.doc.RemoveStringAt({15, 15});
    EXPECT_FALSE(board.view.ShownCount());
    Key(Qt::Key_C);
    board.doc.PlayPass();
    EXPECT_FALSE(board.view.ShownCount());
}

TEST_F(CountView, OnlyThePlainKey)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
        Key(Qt::Key_C, modifiers);
        EXPECT_FALSE(board.view.ShownCount()) << modifiers.toInt();
    }
}

// The totals are written in their own font: a repaint of their band alone,
// which draws no move number, gives the pixels a full repaint gives.
TEST_F(CountView, TheTotalsRepaintAloneAsInAFullRepaint)
{
    Key(Qt::Key_C);
    ASSERT_TRUE(board.view.ShownCount());
    const QImage full = board.Render();
    const CPixelPoint origin = CBoardFixture::kGeometry.BoardOrigin();
    board.view.repaint(QRect(origin.x, origin.y + 620, 620, 40));
    const QImage window = board.view.screen()->grabWindow(board.view.winId()).toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window, full);
}

} // namespace
