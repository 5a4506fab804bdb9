#include "PictureArt.h"
#include "DocTestAccess.h"
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/BoardFixture.h"
#include "view/RatioRender.h"

#include <gtest/gtest.h>

namespace {

constexpr QRgb kMarkerGrey = qRgb(192, 192, 192);
constexpr QRgb kUnpainted = qRgb(0, 255, 0);

class HiDpiPaint : public testing::Test
{
protected:
    CBoardFixture board;

    QImage Render(qreal ratio) { return RenderAtRatio(board.view, ratio); }
    static QPoint At(BoardPoint p, qreal ratio, int dx = 0, int dy = 0)
    {
        return DevicePixel(CBoardFixture::At(p, dx, dy), ratio);
    }
};

TEST_F(HiDpiPaint, EveryRatioPaintsTheWholeImageWithTheBoardInItsLogicalPlace)
{
    board.Play({{1, 1}, {19, 19}});
    const QImage first = Render(1);
    for (qreal ratio : {2.0, 1.5, 1.25, 3.0, 1.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = Render(ratio);
        ASSERT_EQ(image.size(), QSize(800, 700) * ratio);
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                ASSERT_NE(image.pixel(x, y), kUnpainted) << x << "," << y;
        EXPECT_LT(qGray(image.pixel(At({1, 1}, ratio, 8, 8))), 70);
        EXPECT_GT(qGray(image.pixel(At({19, 19}, ratio, 8, 8))), 190);
        EXPECT_EQ(image.pixel(At({19, 19}, ratio)), kMarkerGrey);
        EXPECT_EQ(image.pixel(DevicePixel({79, 300}, ratio)), qRgb(255, 255, 255));   // left of the wood
        EXPECT_NE(image.pixel(DevicePixel({81, 300}, ratio)), qRgb(255, 255, 255));
    }
    EXPECT_EQ(Render(1), first);   // the buffer follows the ratio back
}

// Inside a stone's square every device pixel is either the stone picture's or the
// board's as it is without the stone: no blended band at either ratio, and at ratio 2
// the disc has the fine outline, not the coarse one stretched.
TEST_F(HiDpiPaint, StoneEdgesStaySharp)
{
    const BoardPoint p{5, 5};
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        for (StoneColor v : {Stone::Black, Stone::White, Stone::Third}) {
            CKarvoDocTestAccess::SetCell(board.doc, p, Stone::Empty);
            const QImage without = Render(ratio);
            CKarvoDocTestAccess::SetCell(board.doc, p, v);
            const QImage with = Render(ratio);
            const unsigned id = v == Stone::Black ? Res::BmpBlack : v == Stone::White ? Res::BmpWhite : Res::BmpThird;
            const QImage stone = LoadBitmap(id, ratio);
            const CPixelPoint origin = CBoardFixture::kGeometry.StoneOrigin(p);
            const QPoint corner = DevicePixel({origin.x, origin.y}, ratio);
            int blended = 0, onDisc = 0;
            for (int y = 0; y < stone.height(); ++y)
                for (int x = 0; x < stone.width(); ++x) {
                    const bool bDisc = IsOnStoneDisc(x, y, ratio);
                    const QRgb expected = bDisc ? stone.pixel(x, y) : without.pixel(corner + QPoint(x, y));
                    blended += with.pixel(corner + QPoint(x, y)) != expected;
                    onDisc += bDisc;
                }
            EXPECT_EQ(blended, 0) << v;
            EXPECT_GT(onDisc, stone.width() * stone.height() / 2) << v;
        }
    }
    const QRect square1(DevicePixel({85, 85}, 1), QSize(30, 30));
    const QRect square2(DevicePixel({85, 85}, 2), QSize(60, 60));
    EXPECT_NE(Render(2).copy(square2), Render(1).copy(square1).scaled(60, 60));
}

// The outline covers the same logical pixels at every ratio: one device pixel wide at
// ratio 1, two at ratio 2, not one (thinner) nor shifted by half a logical pixel.
TEST_F(HiDpiPaint, MarkerKeepsItsLogicalOutline)
{
    board.Play({{5, 5}, {10, 10}});
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        const QImage image = Render(ratio);
        const QPoint centre = At({10, 10}, ratio);
        EXPECT_EQ(image.pixel(centre), kMarkerGrey);
        auto dark = [&](int dx, int dy) { return qGray(image.pixel(centre + QPoint(dx, dy))) < 80; };
        const int left = -6 * ratio, right = 6 * ratio;   // the outline spans [left, right) on both axes
        for (int d = left - 1; d <= right; ++d) {
            const bool bOutline = d >= left && d < right && (d < left + ratio || d >= right - ratio);
            EXPECT_EQ(dark(d, 0), bOutline) << "x " << d;
            EXPECT_EQ(dark(0, d), bOutline) << "y " << d;
        }
    }
}

TEST_F(HiDpiPaint, NumbersAreWrittenInTheirPlaces)
{
    board.Play({{5, 5}, {8, 8}});
    for (int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        const QImage image = Render(ratio);
        int inBoxes = 0;
        for (BoardPoint p : {BoardPoint{5, 5}, BoardPoint{8, 8}}) {
            // From the stone's left edge, starting five logical pixels below its top.
            const QRect box(At(p, ratio, -15, -10), QSize(30, 25) * ratio);
            const int n = RedPixelsIn(image, box);
            EXPECT_GT(n, 5 * ratio * ratio) << p.row;
            inBoxes += n;
            EXPECT_EQ(RedPixelsIn(image, QRect(At(p, ratio, -15, -15), QSize(30, 5) * ratio)), 0) << p.row;
        }
        EXPECT_EQ(RedPixelsIn(image, image.rect()), inBoxes);
    }
}

} // namespace
