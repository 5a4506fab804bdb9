// Presses delivered as the platform delivers them: at the window, in logical
// pixels that may fall between two, with the board view placed inside the
// window rather than at its corner. Built once for each screen density.
#include "view/BoardFixture.h"

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

// Qt's own entry for injected window-system presses; it takes logical,
// possibly fractional positions relative to the window.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

constexpr double kRatio = KARVO_TEST_SCALE;

// The view away from its window's corner, as under the menu bar and tool bar.
struct CPlacedBoard
{
    static constexpr QPoint kViewOffset{7, 33};

    CKarvoDoc doc;
    QWidget window;
    CKarvoView* pView = new CKarvoView(&window);

    CPlacedBoard()
    {
        doc.OnNewDocument();
        pView->SetDocument(&doc);
        pView->setGeometry(QRect(kViewOffset, QSize(800, 700)));
        window.resize(820, 750);
    }

    // A left press and release at the device pixel (nDeviceX, nDeviceY) of the view,
    // a while after the last one, so that no two make a double click.
    void ClickAtDevicePixel(int nDeviceX, int nDeviceY)
    {
        m_nTime += 10 * QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QWindow* pWindow = window.windowHandle();
        const QPointF at = QPointF(kViewOffset) + QPointF(nDeviceX / kRatio, nDeviceY / kRatio);
        const QPointF global = pWindow->mapToGlobal(at.toPoint());
        qt_handleMouseEvent(pWindow, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, ++m_nTime);
        qt_handleMouseEvent(pWindow, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, ++m_nTime);
    }

private:
    int m_nTime = 1000;
};

// The device pixel that holds the logical position (the left or top edge of a band).
int DevicePixel(double logical)
{
    return static_cast<int>(std::ceil(logical * kRatio));
}

TEST(WindowPress, SelectsThePointOfTheLogicalPixelThatHoldsIt)
{
    CPlacedBoard board;
    board.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.window));
    ASSERT_EQ(board.pView->devicePixelRatioF(), kRatio);

    struct Case
    {
        double x;   // logical, in the view; y is in the first row's band
        std::optional<BoardPoint> hit;
    };
    const Case cases[] = {
        {84.0, std::nullopt},       // the last device pixels left of the accepted square
        {85.0, BoardPoint{1, 1}},
        {114.0, BoardPoint{1, 1}},  // the last logical pixel of column 1, from its first device pixel on
        {115.0, BoardPoint{1, 2}},
        {654.0, BoardPoint{1, 19}},
        {655.0, std::nullopt},
    };
    for (const Case& c : cases) {
        // Every device pixel of that logical pixel: its first, its last.
        for (int nDeviceX : {DevicePixel(c.x), DevicePixel(c.x + 1) - 1}) {
            SCOPED_TRACE(testing::Message() << "ratio " << kRatio << ", device x " << nDeviceX);
            board.doc.OnNewDocument();
            board.ClickAtDevicePixel(nDeviceX, DevicePixel(40));
            if (c.hit) {
                EXPECT_EQ(board.doc.MoveCount(), 1);
                EXPECT_EQ(board.doc.CellAt({c.hit->row, c.hit->col}), Stone::Black);
            } else {
                EXPECT_EQ(board.doc.MoveCount(), 0);
            }
        }
    }
}

// Rows too: the last device pixel of the band of row 1 (y 59) and the first of row 2.
TEST(WindowPress, RowBandsFollowTheSameRule)
{
    CPlacedBoard board;
    board.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.window));
    board.ClickAtDevicePixel(DevicePixel(100), DevicePixel(60) - 1);
    EXPECT_EQ(board.doc.CellAt({1, 1}), Stone::Black);
    board.ClickAtDevicePixel(DevicePixel(130), DevicePixel(60));
    EXPECT_EQ(board.doc.CellAt({2, 2}), Stone::White);
    EXPECT_EQ(board.doc.MoveCount(), 2);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", KARVO_TEST_SCALE_TEXT, 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
