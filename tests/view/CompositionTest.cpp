#include "resources/ResourceIds.h"
#include "DocTestAccess.h"
#include "framework/qt/Bitmaps.h"
#include "view/BoardFixture.h"
#include "view/RatioRender.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The board composed the plain way, with the painter's raster operations: every mask
// ORed onto the bare board, then every stone ANDed, each at its own square.
QImage ComposedByRasterOps(const CKarvoDoc& doc, QImage bare, qreal ratio)
{
    auto unscaled = [](const QImage& picture) {
        QImage copy = picture;
        copy.setDevicePixelRatio(1);
        return copy;
    };
    const QImage mask = unscaled(LoadBitmap(Res::BmpMask, ratio));
    const QImage stones[] = {unscaled(LoadBitmap(Res::BmpBlack, ratio)), unscaled(LoadBitmap(Res::BmpWhite, ratio)),
                             unscaled(LoadBitmap(Res::BmpThird, ratio))};
    bare.setDevicePixelRatio(1);
    QPainter painter(&bare);
    for (auto mode : {QPainter::RasterOp_SourceOrDestination, QPainter::RasterOp_SourceAndDestination}) {
        painter.setCompositionMode(mode);
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int c = kBoardFirst; c <= kBoardLast; ++c) {
                const StoneColor v = doc.CellAt({r, c});
                if (v < Stone::Black || v > Stone::Third)
                    continue;
                const CPixelPoint at = CBoardFixture::kGeometry.StoneOrigin({r, c});
                const QPoint device(static_cast<int>(std::lround(at.x * ratio)),
                                    static_cast<int>(std::lround(at.y * ratio)));
                painter.drawImage(device, mode == QPainter::RasterOp_SourceOrDestination ? mask : stones[v - Stone::Black]);
            }
    }
    painter.end();
    bare.setDevicePixelRatio(ratio);
    return bare;
}

// Every point taken (and some not), also where squares share a device pixel (ratio
// 1.25) and where the view cuts the board off, and after the stones change.
TEST(Composition, GivesThePixelsOfTheRasterOperations)
{
    const struct
    {
        qreal ratio;
        QSize view;
    } cases[] = {{1, {800, 700}}, {2, {800, 700}}, {1.25, {800, 700}}, {1.5, {700, 650}}, {1, {400, 300}},
                 {2, {333, 222}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.view.width() << "x" << c.view.height());
        CBoardFixture board(c.view);
        const QImage bare = RenderAtRatio(board.view, c.ratio);
        for (int pass = 0; pass < 2; ++pass) {
            for (int r = kBoardFirst; r <= kBoardLast; ++r)
                for (int col = kBoardFirst; col <= kBoardLast; ++col)
                    CKarvoDocTestAccess::SetCell(board.doc, {r, col}, (r * 7 + col * 3 + pass) % 5);   // empty, three colours, frame
            EXPECT_EQ(RenderAtRatio(board.view, c.ratio), ComposedByRasterOps(board.doc, bare, c.ratio)) << pass;
        }
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int col = kBoardFirst; col <= kBoardLast; ++col)
                CKarvoDocTestAccess::SetCell(board.doc, {r, col}, Stone::Empty);
        EXPECT_EQ(RenderAtRatio(board.view, c.ratio), bare);   // removed stones leave nothing behind
    }
}

// A view whose first frame already has stones (a game opened at start-up) gives
// the screen the backdrop and the composed squares straight, without its
// buffer: the pixels are those of the raster operations all the same, and the
// next paint, from the buffer, gives them again. Also where the view cuts the board off.
TEST(Composition, AFirstFrameWithStonesGivesTheSamePixelsStraight)
{
    for (const QSize size : {QSize(800, 700), QSize(400, 300), QSize(120, 90)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        CBoardFixture empty(size);
        const QImage bare = RenderAtRatio(empty.view, 1);
        CBoardFixture board(size);
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int col = kBoardFirst; col <= kBoardLast; ++col)
                CKarvoDocTestAccess::SetCell(board.doc, {r, col}, (r * 5 + col) % 5);   // empty, three colours, frame
        const QImage expected = ComposedByRasterOps(board.doc, bare, 1);
        EXPECT_EQ(board.Render(), expected);
        EXPECT_EQ(board.Render(), expected);
    }
}

// A part of the view exposed alone (a menu closing over it) is drawn straight
// as well, the board read only as far as the part reaches: each part gives the
// pixels the whole view has there, before a stone and in a first frame with
// stones, whether it cuts squares, the board's edge, or misses the board.
TEST(Composition, AnExposedPartOfAStraightFrameGivesTheWholeFramesPixels)
{
    const QRect parts[] = {{133, 147, 61, 45}, {90, 300, 40, 200}, {650, 600, 150, 100}, {0, 0, 20, 700}, {1, 1, 1, 1}};
    CBoardFixture empty;
    const QImage bare = RenderAtRatio(empty.view, 1);
    for (const QRect& part : parts) {
        SCOPED_TRACE(testing::Message() << part.x() << "," << part.y() << " " << part.width() << "x" << part.height());
        CBoardFixture unplayed;   // no buffer made yet: straight
        EXPECT_EQ(unplayed.view.grab(part).toImage().convertToFormat(QImage::Format_RGB32), bare.copy(part));
        CBoardFixture board;
        for (int r = kBoardFirst; r <= kBoardLast; ++r)
            for (int col = kBoardFirst; col <= kBoardLast; ++col)
                CKarvoDocTestAccess::SetCell(board.doc, {r, col}, (r * 3 + col) % 5);
        const QImage expected = ComposedByRasterOps(board.doc, bare, 1);
        EXPECT_EQ(board.view.grab(part).toImage().convertToFormat(QImage::Format_RGB32), expected.copy(part));
    }
}

} // namespace
