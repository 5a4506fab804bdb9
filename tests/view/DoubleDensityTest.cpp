// The board view on a screen of twice the density (the whole program scaled by 2),
// as a user with QT_SCALE_FACTOR=2 or a HiDPI display gets it.
#include "view/BoardFixture.h"
#include "view/RatioRender.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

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
