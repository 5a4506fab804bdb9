#include "resources/ResourceIds.h"
#include "DocTestAccess.h"
#include "framework/qt/Bitmaps.h"
#include "view/BoardFixture.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kMarkerGrey = qRgb(192, 192, 192);

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

bool IsWood(QRgb c)
{
    return std::abs(qRed(c) - 225) < 10 && std::abs(qGreen(c) - 164) < 10 && std::abs(qBlue(c) - 74) < 10;
}

// Red pixels in the box a number of point p is written in.
int RedPixelsAt(const QImage& image, BoardPoint p)
{
    const QPoint topLeft = CBoardFixture::At(p, -15, -10);
    int n = 0;
    for (int y = topLeft.y(); y < topLeft.y() + 30; ++y)
        for (int x = topLeft.x(); x < topLeft.x() + 30; ++x)
            n += IsRed(image.pixel(x, y));
    return n;
}

class BoardPaint : public testing::Test
{
protected:
    CBoardFixture board;
};

TEST_F(BoardPaint, NewGameShowsTheBoardOnWhite)
{
    const QImage image = board.Render();
    ASSERT_EQ(image.size(), QSize(800, 700));
    EXPECT_TRUE(IsWood(image.pixel(CBoardFixture::At({10, 10}, 7, 7))));
    EXPECT_LT(qGray(image.pixel(CBoardFixture::At({10, 10}))), 90);   // the line crossing, no marker
    for (QPoint white : {QPoint(59, 300), QPoint(680, 100), QPoint(300, 620), QPoint(799, 699), QPoint(61, 1)})
        EXPECT_EQ(image.pixel(white), kWhite) << white.x() << "," << white.y();
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_FALSE(IsRed(image.pixel(x, y)));
}

TEST_F(BoardPaint, EachGridValueDrawsItsStoneAndOthersNothing)
{
    CKarvoDocTestAccess::SetCell(board.doc, {3, 3}, Stone::Black);
    CKarvoDocTestAccess::SetCell(board.doc, {3, 5}, Stone::White);
    CKarvoDocTestAccess::SetCell(board.doc, {3, 7}, Stone::Third);
    CKarvoDocTestAccess::SetCell(board.doc, {3, 9}, Stone::Frame);
    const QImage image = board.Render();
    auto grey = [&](BoardPoint p) { return qGray(image.pixel(CBoardFixture::At(p, 8, 8))); };
    EXPECT_LT(grey({3, 3}), 70);
    EXPECT_GT(grey({3, 5}), 190);
    EXPECT_GT(grey({3, 7}), 110);
    EXPECT_LT(grey({3, 7}), 180);
    EXPECT_TRUE(IsWood(image.pixel(CBoardFixture::At({3, 9}, 8, 8))));
    // Outside its disc a stone's square shows the board, not the stone picture's white.
    for (BoardPoint p : {BoardPoint{3, 3}, BoardPoint{3, 5}, BoardPoint{3, 7}})
        EXPECT_TRUE(IsWood(image.pixel(CBoardFixture::At(p, -14, -14))));
    // The picture's white inside the disc stays white (the mask made it so).
    EXPECT_EQ(image.pixel(CBoardFixture::At({3, 5}, -5, -5)), LoadBitmap(Res::BmpWhite).pixel(10, 10));
}

TEST_F(BoardPaint, MarkerIsATwelvePixelLightGreyDiscOnTheLastAppliedMove)
{
    board.Play({{5, 5}, {10, 10}});   // the marker goes on the white stone
    const QImage image = board.Render();
    EXPECT_EQ(image.pixel(CBoardFixture::At({10, 10})), kMarkerGrey);
    EXPECT_NE(image.pixel(CBoardFixture::At({5, 5})), kMarkerGrey);
    auto outline = [&](int dx, int dy) { return qGray(image.pixel(CBoardFixture::At({10, 10}, dx, dy))) < 80; };
    EXPECT_TRUE(outline(-6, 0) && outline(5, 0) && outline(0, -6) && outline(0, 5));
    EXPECT_FALSE(outline(-7, 0) || outline(6, 0) || outline(0, -7) || outline(0, 6));

    board.doc.StepBack();
    EXPECT_EQ(board.Render().pixel(CBoardFixture::At({5, 5})), kMarkerGrey);
    board.doc.StepForward();
    board.doc.PlayPass();
    EXPECT_NE(board.Render().pixel(CBoardFixture::At({10, 10})), kMarkerGrey);
    board.doc.GoToStart();
    const QImage start = board.Render();
    EXPECT_LT(qGray(start.pixel(CBoardFixture::At({10, 10}))), 90);   // no stone, no marker
    EXPECT_EQ(RedPixelsAt(start, {5, 5}), 0);
}

TEST_F(BoardPaint, RemovedStoneLosesItsNumberButKeepsTheMarker)
{
    board.Play({{5, 5}, {8, 8}});
    QImage image = board.Render();
    EXPECT_GT(RedPixelsAt(image, {5, 5}), 5);
    EXPECT_GT(RedPixelsAt(image, {8, 8}), 5);
    board.doc.RemoveStringAt({8, 8});
    image = board.Render();
    EXPECT_EQ(RedPixelsAt(image, {8, 8}), 0);
    EXPECT_EQ(image.pixel(CBoardFixture::At({8, 8})), kMarkerGrey);
    EXPECT_GT(RedPixelsAt(image, {5, 5}), 5);
}

TEST_F(BoardPaint, OnlyTheLastTenEntriesCarryNumbersPassesIncluded)
{
    std::vector<BoardPoint> points;
    for (int col = 1; col <= 19; col += 3)
        points.push_back({3, col});
    for (int col = 1; col <= 19; col += 3)
        points.push_back({7, col});   // 14 stones
    for (BoardPoint p : points)
        board.doc.PlayStone(p.row, p.col);
    QImage image = board.Render();
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(RedPixelsAt(image, points[i]) > 0, i >= 4) << "move " << i + 1;

    board.doc.PlayPass();
    board.doc.PlayNullMoves(2);   // three of the last ten entries are not stones
    image = board.Render();
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(RedPixelsAt(image, points[i]) > 0, i >= 7) << "move " << i + 1;
}

TEST_F(BoardPaint, EntriesOffTheGridDrawNoMarkerAndNoNumber)
{
    board.Play({{5, 5}});
    board.doc.PlayPass();
    const QImage reference = board.Render();
    // (5, -1) would put a marker and a number on the white left of the board.
    for (BoardPoint bad : {BoardPoint{5, -1}, BoardPoint{-4, 7}, BoardPoint{7, -4}, BoardPoint{-1, -1}, BoardPoint{40, 3},
                           BoardPoint{3, 1000}, BoardPoint{INT32_MIN, INT32_MIN}}) {
        CKarvoDocTestAccess::SetEntry(board.doc, 1, bad);
        EXPECT_EQ(board.Render(), reference) << bad.row << "," << bad.col;
    }
}

TEST_F(BoardPaint, SmallClientAreaCutsTheBoardAndAnyTargetGetsTheSamePixels)
{
    board.Play({{1, 1}, {19, 19}});
    board.view.resize(400, 300);
    const QImage image = board.Render();
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_NE(image.pixel(399, 299), kWhite);
    EXPECT_LT(qGray(image.pixel(CBoardFixture::At({1, 1}, 8, 8))), 70);

    // A printer or preview page is drawn by the same OnDraw at the client size.
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::green);
    QPainter painter(&page);
    board.view.OnDraw(&painter);
    painter.end();
    EXPECT_EQ(page, image);
}

TEST_F(BoardPaint, TheScreenGetsTheSamePixelsBeforeAndAfterTheFirstStone)
{
    // Until a stone is on, the screen is painted without the view's buffer;
    // any other target (a page, a picture) always goes through it.
    auto page = [this] {
        QImage image(board.view.size(), QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        board.view.OnDraw(&painter);
        painter.end();
        return image;
    };
    const QImage bare = board.Render();
    EXPECT_EQ(bare, page());

    // Once a stone has been painted, the buffer paints the empty board again alike.
    board.Play({{4, 4}});
    EXPECT_NE(board.Render(), bare);
    board.doc.GoToStart();
    EXPECT_EQ(board.Render(), bare);
    EXPECT_EQ(page(), bare);
}

TEST_F(BoardPaint, HighPixelRatioKeepsTheGeometryInLogicalPixels)
{
    board.Play({{1, 1}, {19, 19}});
    QImage page(800 * 2, 700 * 2, QImage::Format_RGB32);
    page.setDevicePixelRatio(2);
    QPainter painter(&page);
    board.view.OnDraw(&painter);
    painter.end();
    auto device = [&](BoardPoint p, int dx, int dy) { return page.pixel(CBoardFixture::At(p, dx, dy) * 2); };
    EXPECT_LT(qGray(device({1, 1}, 8, 8)), 70);
    EXPECT_GT(qGray(device({19, 19}, 8, 8)), 190);
    EXPECT_EQ(device({19, 19}, 0, 0), kMarkerGrey);
    EXPECT_EQ(device({19, 19}, 60, 60), kWhite);   // beyond the board picture
}

} // namespace

namespace {

// The box around the red pixels of point p's number.
QRect RedBoxAt(const QImage& image, BoardPoint p)
{
    QRect box;
    const QPoint topLeft = CBoardFixture::At(p, -15, -15);
    for (int y = topLeft.y(); y < topLeft.y() + 30; ++y)
        for (int x = topLeft.x(); x < topLeft.x() + 30; ++x)
            if (IsRed(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The numbers read at a glance: a bold digit about ten pixels tall, whatever
// font the target starts with, the same on the screen and on a page.
TEST_F(BoardPaint, MoveNumbersAreBoldAndTheSameOnEveryTarget)
{
    board.Play({{4, 4}});
    const QImage screen = board.Render();
    const QRect digit = RedBoxAt(screen, {4, 4});
    ASSERT_FALSE(digit.isEmpty());
    EXPECT_GE(digit.height(), 9);
    // The stem of the "1": bold, two pixels or more across.
    int nWidest = 0;
    for (int y = digit.top(); y <= digit.bottom(); ++y) {
        int nRun = 0;
        for (int x = digit.left(); x <= digit.right(); ++x) {
            nRun = IsRed(screen.pixel(x, y)) ? nRun + 1 : 0;
            nWidest = std::max(nWidest, nRun);
        }
    }
    EXPECT_GE(nWidest, 2);

    QImage page(screen.size(), QImage::Format_RGB32);
    page.fill(Qt::green);
    QPainter painter(&page);
    painter.setFont(QFont(QStringLiteral("Serif"), 30));   // not the numbers' concern
    board.view.OnDraw(&painter);
    painter.end();
    EXPECT_EQ(page, screen);
}

namespace {

// One view painted over and over keeps what lies under the stones right: a square
// whose stone goes shows the board again, pixel for pixel, and a new size (whose
// backdrop is drawn from the pictures decoded anew) paints as a fresh view does.
TEST(BoardRepaint, SquaresComeBackExactlyAndANewSizePaintsAsAFreshView)
{
    CBoardFixture board;
    const QImage empty = board.Render();
    board.Play({{4, 4}, {10, 10}, {19, 1}});
    const QImage played = board.Render();
    EXPECT_NE(played, empty);
    for (int i = 0; i < 3; ++i)
        board.doc.StepBack();
    EXPECT_EQ(board.Render(), empty);

    board.Play({{1, 19}, {10, 10}});
    board.view.resize(760, 640);
    CBoardFixture fresh(QSize(760, 640));
    fresh.Play({{1, 19}, {10, 10}});
    EXPECT_EQ(board.Render(), fresh.Render());
}

} // namespace
