#include "GeneratorMain.h"
#include "PictureArt.h"
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "view/BoardGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace Picture;

double MeanGreyOnDisc(const QImage& stone)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < kStoneSize; ++y)
        for (int x = 0; x < kStoneSize; ++x)
            if (IsOnStoneDisc(x, y)) {
                sum += qGray(stone.pixel(x, y));
                ++n;
            }
    return sum / n;
}

TEST(Pictures, EmbeddedFilesAreWhatTheGeneratorDraws)
{
    for (const CPictureArt& art : PictureArts()) {
        SCOPED_TRACE(art.pszWhat);
        const QImage loaded = LoadBitmap(art.nID);
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        EXPECT_EQ(loaded, art.pfnDraw().convertToFormat(QImage::Format_RGB32))
            << "run karvo_make_pictures again and commit the pictures";
        // Decoded once: later loads share the same pixels.
        EXPECT_EQ(LoadBitmap(art.nID).constBits(), loaded.constBits());
    }
    EXPECT_TRUE(LoadBitmap(9999).isNull());
}

// Every start decodes them, and inflating costs by the byte: a picture of few
// colours is stored with a palette (one bit a pixel for at most two).
TEST(Pictures, EmbeddedFilesAreInTheirSmallestExactForm)
{
    for (const int nScale : kBitmapScales)
        for (const CPictureArt& art : PictureArts()) {
            SCOPED_TRACE(std::string(art.pszWhat) + " at scale " + std::to_string(nScale));
            const QImage stored(QStringLiteral(":/bitmaps/") + BitmapFileName(art.nID, nScale));
            ASSERT_FALSE(stored.isNull());
            EXPECT_EQ(stored.format(), SmallestExactForm(art.pfnDraw(nScale)).format())
                << "run karvo_make_pictures again and commit the pictures";
        }
    // The forms these pictures take.
    const auto formOf = [](unsigned nID) {
        for (const CPictureArt& art : PictureArts())
            if (art.nID == nID)
                return SmallestExactForm(art.pfnDraw()).format();
        return QImage::Format_Invalid;
    };
    EXPECT_EQ(formOf(Res::BmpBoard), QImage::Format_Indexed8);
    EXPECT_EQ(formOf(Res::BmpBackground), QImage::Format_Mono);
    EXPECT_EQ(formOf(Res::BmpMask), QImage::Format_Mono);
}

TEST(Pictures, SizesAndStoneShades)
{
    EXPECT_EQ(LoadBitmap(Res::BmpBoard).size(), QSize(kBoardSize, kBoardSize));
    EXPECT_EQ(LoadBitmap(Res::BmpBackground).size(), QSize(kBackgroundSize, kBackgroundSize));
    const struct
    {
        unsigned id;
        double mean;
    } stones[] = {{Res::BmpBlack, 46}, {Res::BmpWhite, 219}, {Res::BmpThird, 150}};
    for (const auto& s : stones) {
        SCOPED_TRACE(s.id);
        const QImage stone = LoadBitmap(s.id);
        ASSERT_EQ(stone.size(), QSize(kStoneSize, kStoneSize));
        EXPECT_NEAR(MeanGreyOnDisc(stone), s.mean, 8);
        EXPECT_EQ(stone.pixel(0, 0), qRgb(255, 255, 255));   // white outside the disc
        // Highlight at the upper left, or for the third stone the light at the upper right.
        const bool bThird = s.id == Res::BmpThird;
        EXPECT_GT(qGray(stone.pixel(bThird ? 22 : 9, 8)), qGray(stone.pixel(bThird ? 8 : 20, 21)));
    }
    const QImage third = LoadBitmap(Res::BmpThird);
    EXPECT_LT(qGray(third.pixel(2, 15)), 90);   // dark along its left edge
}

TEST(Pictures, MaskIsAWhiteDiscTwentyEightAcrossInABlackFrame)
{
    const QImage mask = LoadBitmap(Res::BmpMask);
    ASSERT_EQ(mask.size(), QSize(kStoneSize, kStoneSize));
    int across = 0;
    for (int x = 0; x < kStoneSize; ++x)
        across += mask.pixel(x, 15) == qRgb(255, 255, 255);
    EXPECT_EQ(across, kMaskDisc);
    for (int t = 0; t < kStoneSize; ++t) {
        for (QPoint frame : {QPoint(t, 0), QPoint(t, 29), QPoint(0, t), QPoint(29, t)})
            EXPECT_EQ(mask.pixel(frame), qRgb(0, 0, 0));
    }
    for (int y = 0; y < kStoneSize; ++y)
        for (int x = 0; x < kStoneSize; ++x)
            EXPECT_EQ(mask.pixel(x, y), IsOnStoneDisc(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
}

TEST(Pictures, BoardLinesStarPointsWoodAndWhiteSurround)
{
    const QImage board = LoadBitmap(Res::BmpBoard);
    auto dark = [&](int x, int y) { return qGray(board.pixel(x, y)) < 90; };
    for (int k = 0; k < 19; ++k) {
        const int pos = kBoardFirstLine + k * kBoardLineStep;
        EXPECT_TRUE(dark(pos, 55)) << pos;
        EXPECT_TRUE(dark(55, pos)) << pos;
        if (k < 18) {
            EXPECT_FALSE(dark(pos + 15, pos + 15)) << pos;   // wood between the lines
        }
    }
    // The outer line is two pixels wide, the inner ones one.
    EXPECT_TRUE(dark(39, 300) && dark(40, 300) && !dark(41, 300));
    EXPECT_TRUE(dark(70, 300) && !dark(69, 300) && !dark(71, 300));
    // Star points: filled dots seven pixels across where lines 4, 10 and 16 cross.
    for (int r : {4, 10, 16})
        for (int c : {4, 10, 16}) {
            const int cx = kBoardFirstLine + (c - 1) * kBoardLineStep;
            const int cy = kBoardFirstLine + (r - 1) * kBoardLineStep;
            EXPECT_TRUE(dark(cx + 2, cy + 2) && dark(cx - 3, cy + 1) && !dark(cx + 4, cy + 1));
        }
    const QColor wood = board.pixelColor(325, 325);
    EXPECT_NEAR(wood.red(), 225, 6);
    EXPECT_NEAR(wood.green(), 164, 6);
    EXPECT_NEAR(wood.blue(), 74, 6);
    EXPECT_EQ(board.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(board.pixel(614, 300), qRgb(255, 255, 255));
    EXPECT_NE(board.pixel(595, 300), qRgb(255, 255, 255));   // the wood reaches past the outer line
}

} // namespace
