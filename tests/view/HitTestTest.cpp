/*
 * Checks how pixels and board points map to each other in both directions. Presses go through the
 * bare geometry and again through a view with a document behind it, and both must name the same
 * point or none. The band test takes its edges from the stone origins, which ties hit testing to
 * drawing, and the last test pins the drawing positions to plain numbers.
 */
#include "view/BoardGeometry.h"
#include "view/BoardFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr CBoardGeometry kGeo = CBoardFixture::kGeometry;

struct HitCase
{
    int x, y;
    // Row first, then column, though x picks the column: (654, 30) gives {1, 19}. Empty means the
    // press hits no point.
    std::optional<BoardPoint> expected;
};

TEST(HitTestBoard, WorkedExamples)
{
    const HitCase cases[] = {
        {85, 30, BoardPoint{1, 1}},   {100, 40, BoardPoint{1, 1}},  {84, 40, std::nullopt},
        {100, 29, std::nullopt},      {114, 59, BoardPoint{1, 1}},  {115, 60, BoardPoint{2, 2}},
        {100, 57, BoardPoint{1, 1}},  {654, 30, BoardPoint{1, 19}}, {85, 599, BoardPoint{19, 1}},
        {654, 599, BoardPoint{19, 19}}, {655, 300, std::nullopt},   {300, 600, std::nullopt},
        {370, 310, BoardPoint{10, 10}}, {370, 300, BoardPoint{10, 10}}, {370, 299, BoardPoint{9, 10}},
        {370, 329, BoardPoint{10, 10}}, {370, 330, BoardPoint{11, 10}}, {640, 580, BoardPoint{19, 19}},
        // Outside the square on every side, corners included.
        {-5, -5, std::nullopt}, {84, 30, std::nullopt}, {85, 29, std::nullopt},
        {655, 599, std::nullopt}, {654, 600, std::nullopt},
    };
    CBoardFixture board;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.x << ", " << c.y);
        EXPECT_EQ(kGeo.HitTest(c.x, c.y), c.expected);
        EXPECT_EQ(board.view.HitTestBoard({c.x, c.y}), c.expected);   // the view reads the document's values
    }
}

TEST(HitTestBoard, ColumnBandsAreTheStonePicturesAndRowBandsLieFivePixelsLower)
{
    for (int k = 1; k <= 19; ++k) {
        SCOPED_TRACE(k);
        // For k = 2 the picture starts at x = 115, so 115 to 144 must give column 2.
        const int left = kGeo.StoneOrigin({1, k}).x;
        EXPECT_EQ(kGeo.HitTest(left, 300)->col, k);
        EXPECT_EQ(kGeo.HitTest(left + 29, 300)->col, k);
        const int top = kGeo.StoneOrigin({k, 1}).y + 5;
        EXPECT_EQ(kGeo.HitTest(300, top)->row, k);
        EXPECT_EQ(kGeo.HitTest(300, top + 29)->row, k);
        // The top five rows of a stone picture belong to the row above, or to nothing on row 1.
        const auto above = kGeo.HitTest(300, top - 1);
        // x = 300 lies in column 8: (300 - 85) / 30 + 1 in whole numbers.
        EXPECT_EQ(above, k == 1 ? std::nullopt : std::optional<BoardPoint>(BoardPoint{k - 1, 8}));
    }
}

TEST(BoardGeometry, DrawingPositionsOfTheCornerPoint)
{
    // Lines lie 30 apart from (100, 40): 100 + 18 * 30 = 640 and 40 + 18 * 30 = 580.
    EXPECT_EQ(kGeo.LineX(19), 640);
    EXPECT_EQ(kGeo.LineY(19), 580);
    EXPECT_EQ(kGeo.BoardOrigin(), (CPixelPoint{60, 0}));
    EXPECT_EQ(kGeo.StoneOrigin({1, 1}), (CPixelPoint{85, 25}));
    EXPECT_EQ(kGeo.MarkerBox({1, 1}), (CPixelRect{94, 34, 106, 46}));
    EXPECT_EQ(kGeo.NumberOrigin({1, 1}), (CPixelPoint{85, 30}));
}

} // namespace
