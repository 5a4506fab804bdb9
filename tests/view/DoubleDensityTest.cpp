// The board view on a screen of twice the density (the whole program scaled by 2),
// as a user with QT_SCALE_FACTOR=2 or a HiDPI display gets it.
#include "view/BoardFixture.h"
#include "view/NumbersOnWidget.h"
#include "view/RatioRender.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

TEST(DoubleDensityScreen, GrabIsTwiceTheSizeAndDrawnAtTheDevicesResolution)
{
    CBoardFixture board;
    board.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.view));
    ASSERT_EQ(board.view.devicePixelRatioF(), 2);
    board.Play({{1, 1}, {10, 10}, {19, 19}});
    const QImage grab = board.view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grab.size(), QSize(1600, 1400));
    EXPECT_EQ(grab, RenderAtRatio(board.view, 2));
}

// The move numbers written straight into the window at twice the density are their text.
TEST(DoubleDensityScreen, EveryNumberOnTheScreenIsItsText)
{
    ExpectNumbersOnWidgetAsText();
}

// A first frame that already has stones goes to the screen straight, at the
// device's resolution too, with the pixels the buffer gives.
TEST(DoubleDensityScreen, AFirstFrameWithStonesIsTheBuffersPicture)
{
    CBoardFixture board;
    board.Play({{1, 1}, {10, 10}, {19, 19}, {4, 16}});
    const QImage first = board.Render();
    EXPECT_EQ(first.size(), QSize(1600, 1400));
    EXPECT_EQ(first, RenderAtRatio(board.view, 2));
    EXPECT_EQ(board.Render(), first);
}

// A part exposed alone, straight too: the device pixels of that part of the whole frame.
TEST(DoubleDensityScreen, AnExposedPartOfAFirstFrameIsThatPartOfTheWhole)
{
    for (const QRect& part : {QRect(133, 147, 61, 45), QRect(90, 300, 40, 200), QRect(719, 650, 81, 50)}) {
        SCOPED_TRACE(testing::Message() << part.x() << "," << part.y());
        CBoardFixture board;
        board.Play({{1, 1}, {10, 10}, {19, 19}, {4, 16}, {5, 3}, {5, 4}});
        const QImage shown = board.view.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = RenderAtRatio(board.view, 2);   // after: it makes the buffer
        EXPECT_EQ(shown, whole.copy(QRect(part.topLeft() * 2, part.size() * 2)));
    }
}

// Paint events of one widget, counted, to wait for the one a change asks for.
struct CPaintCounter : QObject
{
    int nPaints = 0;
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        nPaints += pEvent->type() == QEvent::Paint;
        return false;
    }
};

// What the window shows after each change, repainted in part (the squares,
// marker and numbers that changed, each rectangle under its own clip), is a
// full repaint at the device's resolution: numbers coming and going side by
// side, the marker leaving a numbered stone, removals and steps.
TEST(DoubleDensityScreen, PartialRepaintsKeepThePixelsOfAFullRepaint)
{
    CBoardFixture board;
    CPaintCounter counter;
    board.view.installEventFilter(&counter);
    board.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.view));
    std::vector<std::function<void()>> steps;
    for (int c = 1; c <= 14; ++c)
        steps.push_back([&board, c] { board.doc.PlayStone(3 + c % 2, c); });
    steps.push_back([&board] { board.doc.StepBack(); });
    steps.push_back([&board] { board.doc.StepBack(); });
    steps.push_back([&board] { board.doc.PlayStone(5, 5); });
    steps.push_back([&board] { board.doc.RemoveStringAt({3, 12}); });
    steps.push_back([&board] { board.doc.PlayPass(); });
    steps.push_back([&board] { board.doc.PlayStone(10, 10); });
    steps.push_back([&board] { board.doc.GoToMove(6); });
    steps.push_back([&board] { board.doc.GoToEnd(); });
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int nBefore = counter.nPaints;
        steps[i]();
        if (board.view.TakeChangedRegion().isEmpty())
            continue;
        while (counter.nPaints == nBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The window's own pixels, as painted: a grab of the screen gives them
        // scaled to logical pixels here, and a grab of the widget paints it anew.
        QPaintDevice* pDevice = board.view.backingStore()->paintDevice();
        ASSERT_EQ(pDevice->devType(), QInternal::Image);
        const QImage window = static_cast<QImage*>(pDevice)->convertToFormat(QImage::Format_RGB32);
        CKarvoView fresh;
        fresh.SetDocument(&board.doc);
        fresh.resize(board.view.size());
        const QImage full = RenderAtRatio(fresh, 2).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(window, full) << "step " << i;
    }
}

// Presses are in logical pixels: the bands of the points do not move.
TEST(DoubleDensityScreen, PressesSelectTheSamePoints)
{
    CBoardFixture board;
    board.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board.view));
    QTest::mouseClick(&board.view, Qt::LeftButton, {}, QPoint(114, 59));
    QTest::mouseClick(&board.view, Qt::LeftButton, {}, QPoint(370, 300));
    EXPECT_EQ(board.doc.CellAt({1, 1}), Stone::Black);
    EXPECT_EQ(board.doc.CellAt({10, 10}), Stone::White);
    EXPECT_EQ(board.doc.CurrentMove(), 2);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
