#include "PictureArt.h"
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/BoardGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>
#include <limits>

namespace {

using namespace Picture;

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

bool IsTwoColoured(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite && image.pixel(x, y) != kBlack)
                return false;
    return true;
}

TEST(HiDpiPictures, DoubleSetIsWhatTheGeneratorDrawsAtScaleTwo)
{
    for (const CPictureArt& art : PictureArts()) {
        SCOPED_TRACE(art.pszWhat);
        const QImage loaded = LoadBitmap(art.nID, 2);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.size(), LoadBitmap(art.nID).size() * 2);
        EXPECT_EQ(loaded.devicePixelRatio(), 2);
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_EQ(loaded, art.pfnDraw(2).convertToFormat(QImage::Format_RGB32))
            << "run karvo_make_pictures again and commit the pictures";
        EXPECT_EQ(LoadBitmap(art.nID, 2).constBits(), loaded.constBits());
    }
    EXPECT_TRUE(LoadBitmap(9999, 2).isNull());
    EXPECT_TRUE(LoadBitmap(9999, 1.5).isNull());
}

// The fine set follows the description, not the coarse pixels: lines two pixels wide
// on the doubled positions, the star points and the mask's disc by their true outline.
TEST(HiDpiPictures, DoubleSetDrawsTheDescriptionAtTwiceTheDensity)
{
    const QImage board = LoadBitmap(Res::BmpBoard, 2);
    auto dark = [&](int x, int y) { return qGray(board.pixel(x, y)) < 90; };
    const int y = 2 * 55;   // between the first two rows of lines
    for (int k = 1; k < 18; ++k) {
        const int pos = 2 * (kBoardFirstLine + k * kBoardLineStep);
        EXPECT_TRUE(dark(pos, y) && dark(pos + 1, y)) << k;
        EXPECT_FALSE(dark(pos - 1, y) || dark(pos + 2, y)) << k;
    }
    EXPECT_TRUE(dark(78, y) && dark(81, y) && !dark(77, y) && !dark(82, y));   // the outer line: two logical pixels
    // Two logical pixels above the middle of the star point at (4, 4) its dot is five
    // pixels across at scale 1; stretched, both device rows would be ten across, while
    // the true outline widens from ten to twelve.
    const int cx = 2 * (kBoardFirstLine + 3 * kBoardLineStep);
    auto across = [&](int yy) {
        int n = 0;
        for (int x = cx - 10; x <= cx + 11; ++x)
            n += dark(x, yy);
        return n;
    };
    EXPECT_EQ(across(cx - 4), 10);
    EXPECT_EQ(across(cx - 3), 12);

    const QImage mask = LoadBitmap(Res::BmpMask, 2);
    ASSERT_EQ(mask.size(), QSize(2 * kStoneSize, 2 * kStoneSize));
    for (int yy = 0; yy < mask.height(); ++yy)
        for (int x = 0; x < mask.width(); ++x)
            ASSERT_EQ(mask.pixel(x, yy), IsOnStoneDisc(x, yy, 2) ? kWhite : kBlack) << x << "," << yy;
    int disc = 0;
    for (int x = 0; x < mask.width(); ++x)
        disc += mask.pixel(x, kStoneSize) == kWhite;
    EXPECT_EQ(disc, 2 * kMaskDisc);
    for (int t = 0; t < mask.width(); ++t)
        for (QPoint frame : {QPoint(t, 1), QPoint(t, 58), QPoint(1, t), QPoint(58, t)})
            EXPECT_EQ(mask.pixel(frame), kBlack);

    // A stone's disc is the mask's disc, finer: the stone shows nowhere the mask hides it.
    for (unsigned id : {Res::BmpBlack, Res::BmpWhite, Res::BmpThird}) {
        const QImage stone = LoadBitmap(id, 2);
        double fine = 0, coarse = 0;
        int nFine = 0, nCoarse = 0;
        for (int yy = 0; yy < stone.height(); ++yy)
            for (int x = 0; x < stone.width(); ++x) {
                if (IsOnStoneDisc(x, yy, 2)) {
                    fine += qGray(stone.pixel(x, yy));
                    ++nFine;
                } else {
                    ASSERT_EQ(stone.pixel(x, yy), kWhite) << id;
                }
                if (x < kStoneSize && yy < kStoneSize && IsOnStoneDisc(x, yy)) {
                    coarse += qGray(LoadBitmap(id).pixel(x, yy));
                    ++nCoarse;
                }
            }
        EXPECT_NEAR(fine / nFine, coarse / nCoarse, 2) << id;
    }
}

TEST(HiDpiPictures, OtherRatiosAreResampledOnceFromTheNearestLargerSet)
{
    const struct
    {
        double ratio;
        int stone;   // device pixels of a stone square
    } cases[] = {{1.25, 38}, {1.5, 45}, {1.75, 53}, {3, 90}, {0.5, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QImage stone = LoadBitmap(Res::BmpBlack, c.ratio);
        EXPECT_EQ(stone.size(), QSize(c.stone, c.stone));
        EXPECT_EQ(stone.devicePixelRatio(), c.ratio);
        EXPECT_EQ(stone.format(), QImage::Format_RGB32);
        EXPECT_EQ(LoadBitmap(Res::BmpBlack, c.ratio).constBits(), stone.constBits());
        EXPECT_LT(qGray(stone.pixel(c.stone / 2, c.stone * 3 / 4)), 70);
        EXPECT_EQ(stone.pixel(0, 0), kWhite);
        // The mask stays two-coloured, so OR and AND still either keep or replace a pixel.
        const QImage mask = LoadBitmap(Res::BmpMask, c.ratio);
        EXPECT_EQ(mask.size(), QSize(c.stone, c.stone));
        EXPECT_TRUE(IsTwoColoured(mask));
        EXPECT_EQ(mask.pixel(c.stone / 2, c.stone / 2), kWhite);
        EXPECT_EQ(mask.pixel(0, c.stone / 2), kBlack);
        EXPECT_EQ(LoadBitmap(Res::BmpBoard, c.ratio).width(), std::lround(kBoardSize * c.ratio));
    }
    // A device that reports no sensible ratio gets the ordinary set.
    for (double nonsense : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(LoadBitmap(Res::BmpWhite, nonsense).constBits(), LoadBitmap(Res::BmpWhite).constBits());
}

} // namespace

// The background's colour is read from its stored pixels, a 1-bit picture whose
// width is no whole number of bytes; it must be what the 32-bit copy holds at every
// ratio, and nothing for a picture of several colours or none.
TEST(HiDpiPictures, OneColourIsThatOfTheDecodedPicture)
{
    const auto scanned = [](const QImage& image) -> std::optional<QRgb> {
        if (image.isNull())
            return std::nullopt;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return std::nullopt;
        return image.pixel(0, 0);
    };
    std::vector<unsigned> ids{9999};
    for (const CPictureArt& art : PictureArts())
        ids.push_back(art.nID);
    // First as the start-up worker reads them.
    PrefetchBitmaps({}, ids, 2);
    for (const unsigned nID : ids) {
        SCOPED_TRACE(std::to_string(nID) + " read ahead");
        const std::optional<QRgb> colour = BitmapOneColour(nID, 2);
        EXPECT_EQ(colour, scanned(LoadBitmap(nID, 2)));
        ReleaseBitmap(nID);
    }
    for (const unsigned nID : ids)
        for (const double dRatio : {1.0, 2.0, 1.5, 3.0}) {
            SCOPED_TRACE(std::to_string(nID) + " at " + std::to_string(dRatio));
            const std::optional<QRgb> expected = scanned(LoadBitmap(nID, dRatio));
            EXPECT_EQ(BitmapOneColour(nID, dRatio), expected);   // from the decoded copy
            ReleaseBitmap(nID);
            EXPECT_EQ(BitmapOneColour(nID, dRatio), expected);   // from the stored pixels
            ReleaseBitmap(nID);
        }
    EXPECT_EQ(BitmapOneColour(Res::BmpBackground, 2), kWhite);
}

// The board is kept as stored, a palette picture, at the ratios that have a set:
// in 32 bits it gives the decoded copy's pixels. Other ratios get the decoded
// copy itself, and a missing picture nothing.
TEST(HiDpiPictures, StoredFormHoldsTheDecodedPixels)
{
    for (const double dRatio : {1.0, 2.0, 1.5, 3.0}) {
        SCOPED_TRACE(dRatio);
        const QImage stored = LoadStoredBitmap(Res::BmpBoard, dRatio);
        const QImage decoded = LoadBitmap(Res::BmpBoard, dRatio);
        EXPECT_EQ(stored.format(), dRatio == 1 || dRatio == 2 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
        EXPECT_EQ(stored.devicePixelRatio(), dRatio);
        EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB32), decoded);
        EXPECT_EQ(LoadStoredBitmap(Res::BmpBoard, dRatio).constBits(), stored.constBits());   // kept
        ReleaseBitmap(Res::BmpBoard);
    }
    EXPECT_TRUE(LoadStoredBitmap(9999, 1).isNull());
}
