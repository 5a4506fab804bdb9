// The keyboard's cursor: Shift + arrows, Enter and Delete on the board.
#include "framework/qt/MessageSink.h"
#include "view/BoardFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Messages = std::vector<std::string>;

TEST(CursorKeys, OnlyShiftArrowsEnterAndPlainDelete)
{
    struct Case
    {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        std::optional<CursorKeyAction> action;
        int dRow = 0;
        int dCol = 0;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::ShiftModifier, CursorKeyAction::Move, 0, -1},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::KeypadModifier, CursorKeyAction::Move, 0, 1},
        {Qt::Key_Up, Qt::ShiftModifier, CursorKeyAction::Move, -1, 0},
        {Qt::Key_Down, Qt::ShiftModifier, CursorKeyAction::Move, 1, 0},
        {Qt::Key_Return, Qt::NoModifier, CursorKeyAction::Place},
        {Qt::Key_Enter, Qt::KeypadModifier, CursorKeyAction::Place},
        {Qt::Key_Delete, Qt::NoModifier, CursorKeyAction::Remove},
        // The record's own keys, and Shift+Delete (cut), stay theirs.
        {Qt::Key_Left, Qt::NoModifier, std::nullopt},
        {Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, std::nullopt},
        {Qt::Key_Delete, Qt::ShiftModifier, std::nullopt},
        {Qt::Key_Return, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Home, Qt::ShiftModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CCursorKey> key = CursorKeyFor(c.nKey, c.modifiers);
        ASSERT_EQ(key.has_value(), c.action.has_value()) << c.nKey;
        if (!key)
            continue;
        EXPECT_EQ(key->action, *c.action) << c.nKey;
        EXPECT_EQ(key->dRow, c.dRow) << c.nKey;
        EXPECT_EQ(key->dCol, c.dCol) << c.nKey;
    }
}

TEST(BoardCursor, ShowsAtTheCentreThenMovesAndStopsAtTheEdges)
{
    CBoardCursor cursor;
    EXPECT_FALSE(cursor.IsDrawn());
    EXPECT_TRUE(cursor.Step(0, -1));   // shown, not moved
    EXPECT_EQ(cursor.Point(), (BoardPoint{10, 10}));
    EXPECT_TRUE(cursor.Step(0, -1));
    EXPECT_EQ(cursor.Point(), (BoardPoint{10, 9}));
    for (int i = 0; i < 30; ++i)
        cursor.Step(-1, 1);
    EXPECT_EQ(cursor.Point(), (BoardPoint{1, 19}));
    EXPECT_FALSE(cursor.Step(-1, 0));   // at the edge: nothing changes

    // Hidden, it comes back where it was.
    cursor.Hide();
    EXPECT_FALSE(cursor.IsDrawn());
    EXPECT_TRUE(cursor.Step(1, 0));
    EXPECT_EQ(cursor.Point(), (BoardPoint{1, 19}));
    cursor.Suspend();
    EXPECT_TRUE(cursor.IsShown());
    EXPECT_FALSE(cursor.IsDrawn());
    cursor.Resume();
    EXPECT_TRUE(cursor.IsDrawn());
}

class BoardCursorView : public testing::Test
{
protected:
    BoardCursorView()
    {
        board.view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&board.view));
    }
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&board.view, static_cast<Qt::Key>(nKey), modifiers);
    }
    // The pixels that differ between two pictures, as a box around them.
    static QRect Changed(const QImage& a, const QImage& b)
    {
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    static QRect StoneSquare(BoardPoint p)
    {
        const CPixelPoint o = CBoardFixture::kGeometry.StoneOrigin(p);
        return {o.x, o.y, Picture::kStoneSize, Picture::kStoneSize};
    }

    CMessageSink sink;
    CBoardFixture board;
};

TEST_F(BoardCursorView, NothingShowsOrPlaysBeforeTheFirstShiftArrow)
{
    board.Play({{4, 4}});
    const QImage before = board.Render();
    Key(Qt::Key_Return);
    Key(Qt::Key_Delete);
    EXPECT_EQ(board.doc.CurrentMove(), 1);
    EXPECT_EQ(board.doc.CellAt({4, 4}), Stone::Black);
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_EQ(board.Render(), before);
}

TEST_F(BoardCursorView, AThinOutlineAroundThePointOnTheScreenOnly)
{
    board.Play({{10, 11}});
    const QImage before = board.Render();
    Key(Qt::Key_Up, Qt::ShiftModifier);
    const QImage shown = board.Render();
    EXPECT_EQ(Changed(before, shown), StoneSquare({10, 10}));
    EXPECT_EQ(shown.pixel(StoneSquare({10, 10}).topLeft()), qRgb(0, 90, 255));
    EXPECT_EQ(shown.pixel(StoneSquare({10, 10}).center()), before.pixel(StoneSquare({10, 10}).center()));

    // Onto the stone, the outline goes with it.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Changed(before, board.Render()), StoneSquare({10, 11}));

    // A page or a picture of the board never shows it.
    ASSERT_TRUE(board.view.Cursor().IsDrawn());
    QImage page(board.view.size(), QImage::Format_RGB32);
    QPainter painter(&page);
    board.view.OnDraw(&painter);
    painter.end();
    const QRect square = StoneSquare({10, 11});
    EXPECT_EQ(page.copy(square), before.copy(square));
}

TEST_F(BoardCursorView, EnterAndDeleteDoWhatClicksThereDo)
{
    Key(Qt::Key_Left, Qt::ShiftModifier);   // at the centre
    Key(Qt::Key_Return);
    EXPECT_EQ(board.doc.CellAt({10, 10}), Stone::Black);
    EXPECT_EQ(board.doc.CurrentMove(), 1);
    Key(Qt::Key_Enter, Qt::KeypadModifier);   // occupied: refused as a click is
    EXPECT_EQ(sink.Take(), Messages{"禁手!"});
    EXPECT_EQ(board.doc.CurrentMove(), 1);

    // A string of two black stones goes as one, by hand: not a move, not a change.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Return);   // white at (11, 10)
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Return);   // black at (10, 9), joined to (10, 10)
    board.doc.SetModifiedFlag(false);
    Key(Qt::Key_Delete);
    EXPECT_EQ(board.doc.CellAt({10, 9}), Stone::Empty);
    EXPECT_EQ(board.doc.CellAt({10, 10}), Stone::Empty);
    EXPECT_EQ(board.doc.CellAt({11, 10}), Stone::White);
    EXPECT_EQ(board.doc.CurrentMove(), 3);
    EXPECT_FALSE(board.doc.IsModified());
    Key(Qt::Key_Delete);
    EXPECT_EQ(sink.Take(), Messages{"无效点!"});
}

TEST_F(BoardCursorView, AMousePressOrTheFocusElsewhereTakesItAway)
{
    const QImage before = board.Render();
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_NE(board.Render(), before);
    QTest::mouseClick(&board.view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));   // off the board
    EXPECT_EQ(board.Render(), before);
    Key(Qt::Key_Return);   // gone: Enter plays nothing
    EXPECT_EQ(board.doc.CurrentMove(), 0);

    // Back where it was.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(board.view.Cursor().Point(), (BoardPoint{10, 9}));
    const QImage shown = board.Render();

    // A box over the window, or a menu (opened with the mouse or by its key,
    // which hands the keyboard to the menu bar first), hides it for a while,
    // and the next Shift + arrow moves it on; the other pane ends it.
    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::MenuBarFocusReason}) {
        QFocusEvent opens(QEvent::FocusOut, reason);
        QApplication::sendEvent(&board.view, &opens);
        EXPECT_EQ(board.Render(), before) << reason;
        QFocusEvent closes(QEvent::FocusIn, reason);
        QApplication::sendEvent(&board.view, &closes);
        EXPECT_EQ(board.Render(), shown) << reason;
    }
    QFocusEvent menuOpens(QEvent::FocusOut, Qt::MenuBarFocusReason);
    QApplication::sendEvent(&board.view, &menuOpens);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(board.view.Cursor().Point(), (BoardPoint{10, 10}));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(board.Render(), shown);
    QFocusEvent otherPane(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(&board.view, &otherPane);
    EXPECT_EQ(board.Render(), before);
    QFocusEvent backAgain(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&board.view, &backAgain);
    EXPECT_EQ(board.Render(), before);
}

} // namespace
