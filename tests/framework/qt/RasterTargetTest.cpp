// The pixels a raster painter writes, found where they can be written straight,
// and the coverage blend against Qt's own arithmetic for the same pixels.
#include "framework/qt/RasterTarget.h"

#include "CoverageBlend.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using BlendFunction = void (*)(quint32*, qsizetype, const uchar*, qsizetype, int, int, QRgb);

// Qt's: the colour kept where the coverage is (destination in), then drawn over
// the pixels (source over), each step the raster engine's.
QImage BlendedByQt(const QImage& pixels, const QImage& coverage, QRgb colour)
{
    QImage stamp(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    stamp.fill(colour);
    {
        QPainter painter(&stamp);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QPoint(0, 0), coverage);
    }
    QImage result = pixels;
    QPainter painter(&result);
    painter.drawImage(QPoint(0, 0), stamp);
    return result;
}

TEST(CoverageBlend, GivesTheRasterEnginesPixelsForEverySet)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const BlendFunction blend : {BlendCoverage, BlendCoverageSse2, BlendCoverageAvx2}) {
        if (blend == BlendCoverageAvx2 && !__builtin_cpu_supports("avx2"))
            continue;
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
            for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 64, 200)})
                for (const int width : {1, 3, 4, 7, 13, 32}) {
                    QImage pixels(width, 9, format);
                    QImage coverage(width, 9, QImage::Format_ARGB32_Premultiplied);
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < width; ++x) {
                            pixels.setPixel(x, y, qRgb(byte(random), byte(random), byte(random)));
                            // Runs of none and of all, as glyphs have, and everything between.
                            const int a = y == 0 ? 0 : y == 1 ? 255 : byte(random);
                            coverage.setPixel(x, y, qRgba(a, a, a, a));
                        }
                    std::vector<uchar> alpha(static_cast<std::size_t>(width * 9));
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < width; ++x)
                            alpha[static_cast<std::size_t>(y * width + x)] = static_cast<uchar>(qAlpha(coverage.pixel(x, y)));
                    QImage ours = pixels;
                    blend(reinterpret_cast<quint32*>(ours.bits()), ours.bytesPerLine() / 4, alpha.data(), width, width,
                          9, colour);
                    ASSERT_EQ(ours, BlendedByQt(pixels, coverage, colour))
                        << "format " << format << ", colour " << std::hex << colour << std::dec << ", width " << width;
                }
    }
}

TEST(RasterTarget, FindsTheImageItsOriginAndClip)
{
    for (const int ratio : {1, 2}) {
        QImage image(QSize(100, 80) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.translate(5, 7);
        painter.setClipRect(QRect(10, 10, 20, 30));
        const std::optional<CRasterTarget> target = CRasterTarget::Of(painter);
        ASSERT_TRUE(target) << ratio;
        EXPECT_EQ(target->pImage, &image);
        EXPECT_EQ(target->nRatio, ratio);
        EXPECT_EQ(target->origin, QPoint(5, 7) * ratio);
        EXPECT_EQ(target->clip, QRect(QPoint(15, 17) * ratio, QSize(20, 30) * ratio));
        EXPECT_FALSE(target->bWidget);
        // The clip its caller has just set, given, is the one the painter holds.
        const QRect clip(10, 10, 20, 30);
        EXPECT_EQ(CRasterTarget::Of(painter, &clip)->clip, target->clip);
    }
}

// Wherever writing straight could give other pixels than the painter would.
TEST(RasterTarget, RefusesWhatItCannotWriteAsThePainterWould)
{
    const std::function<void(QPainter&)> cases[] = {
        [](QPainter& p) { p.scale(2, 2); },
        [](QPainter& p) { p.rotate(10); },
        [](QPainter& p) { p.setOpacity(0.5); },
        [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); },
        [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10)); },
    };
    for (const auto& change : cases) {
        QImage image(100, 80, QImage::Format_RGB32);
        QPainter painter(&image);
        change(painter);
        EXPECT_FALSE(CRasterTarget::Of(painter));
    }
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_ARGB32, QImage::Format_RGB16}) {
        QImage image(10, 10, format);
        QPainter painter(&image);
        EXPECT_FALSE(CRasterTarget::Of(painter)) << format;
    }
    QImage half(QSize(150, 120), QImage::Format_RGB32);
    half.setDevicePixelRatio(1.5);
    QPainter painter(&half);
    EXPECT_FALSE(CRasterTarget::Of(painter));
}

} // namespace
