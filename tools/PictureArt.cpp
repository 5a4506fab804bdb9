#include "PictureArt.h"

#include "app/resources/ResourceIds.h"
#include "view/BoardGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Picture;

constexpr QRgb kWhite = qRgb(255, 255, 255);

int Clamp(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

QRgb Grey(double v)
{
    const int g = Clamp(v);
    return qRgb(g, g, g);
}

// Distance squared of a pixel's centre from (cx, cy).
double Dist2(int x, int y, double cx, double cy)
{
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    return dx * dx + dy * dy;
}

template <class Shade>
QImage DrawStone(QImage::Format format, Shade shade)
{
    QImage image(kStoneSize, kStoneSize, format);
    for (int y = 0; y < kStoneSize; ++y)
        for (int x = 0; x < kStoneSize; ++x)
            image.setPixel(x, y, IsOnStoneDisc(x, y) ? shade(x, y) : kWhite);
    return image;
}

// Nearly black, with a soft grey highlight at the upper left.
QImage DrawBlackStone()
{
    return DrawStone(QImage::Format_RGB32, [](int x, int y) {
        return Grey(28 + 120 * std::exp(-Dist2(x, y, 10, 10) / 32.0));
    });
}

// Light grey, with a white highlight at the upper left.
QImage DrawWhiteStone()
{
    return DrawStone(QImage::Format_RGB32, [](int x, int y) {
        return Grey(206 + 60 * std::exp(-Dist2(x, y, 10, 10) / 40.0));
    });
}

// Grey, lit from the upper right: almost white there, mid-grey over the left and
// lower part, dark along the left edge.
QImage DrawThirdStone()
{
    return DrawStone(QImage::Format_RGB888, [](int x, int y) {
        const double u = ((x + 0.5 - 15) - (y + 0.5 - 15)) / 28.0;
        double g = 152 + 150 * u;
        const double fromLeft = x + 0.5 - 1;
        if (fromLeft < 5)
            g -= 14 * (5 - fromLeft);
        return Grey(g);
    });
}

// White disc (colour 0) in a black frame (colour 1).
QImage DrawMask()
{
    QImage image(kStoneSize, kStoneSize, QImage::Format_Mono);
    image.setColorTable({kWhite, qRgb(0, 0, 0)});
    for (int y = 0; y < kStoneSize; ++y)
        for (int x = 0; x < kStoneSize; ++x)
            image.setPixel(x, y, IsOnStoneDisc(x, y) ? 0 : 1);
    return image;
}

// Wood with a faint grain, 19 x 19 lines, a darker two-pixel outer line, nine star points.
QImage DrawBoard()
{
    constexpr int kLast = kBoardFirstLine + 18 * kBoardLineStep;   // 580
    constexpr int kWoodMargin = 20;
    const QRgb line = qRgb(79, 60, 35);
    const QRgb edge = qRgb(52, 38, 20);

    QImage image(kBoardSize, kBoardSize, QImage::Format_RGB888);
    image.fill(kWhite);
    for (int y = kBoardFirstLine - kWoodMargin; y <= kLast + kWoodMargin; ++y) {
        for (int x = kBoardFirstLine - kWoodMargin; x <= kLast + kWoodMargin; ++x) {
            const double grain = 3.0 * std::sin(x * 0.21 + 2.0 * std::sin(y * 0.037));
            image.setPixel(x, y, qRgb(Clamp(225 + grain), Clamp(164 + grain), Clamp(74 + grain / 2)));
        }
    }
    for (int k = 0; k < 19; ++k) {
        const int pos = kBoardFirstLine + k * kBoardLineStep;
        for (int t = kBoardFirstLine; t <= kLast; ++t) {
            image.setPixel(pos, t, line);
            image.setPixel(t, pos, line);
        }
    }
    // The outer line grows one pixel outwards.
    for (int t = kBoardFirstLine - 1; t <= kLast + 1; ++t) {
        for (int pos : {kBoardFirstLine - 1, kBoardFirstLine, kLast, kLast + 1}) {
            image.setPixel(pos, t, edge);
            image.setPixel(t, pos, edge);
        }
    }
    for (int row : {4, 10, 16}) {
        for (int col : {4, 10, 16}) {
            const int cx = kBoardFirstLine + (col - 1) * kBoardLineStep;
            const int cy = kBoardFirstLine + (row - 1) * kBoardLineStep;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx + dy * dy <= 12)
                        image.setPixel(cx + dx, cy + dy, line);
        }
    }
    return image;
}

QImage DrawBackground()
{
    QImage image(kBackgroundSize, kBackgroundSize, QImage::Format_RGB888);
    image.fill(kWhite);
    return image;
}

} // namespace

bool IsOnStoneDisc(int x, int y)
{
    const double r = kMaskDisc / 2.0;
    return Dist2(x, y, kStoneSize / 2.0, kStoneSize / 2.0) <= r * r;
}

const std::vector<CPictureArt>& PictureArts()
{
    static const std::vector<CPictureArt> arts = {
        {Res::BmpWhite, "white stone", DrawWhiteStone},
        {Res::BmpBlack, "black stone", DrawBlackStone},
        {Res::BmpThird, "third-colour stone", DrawThirdStone},
        {Res::BmpBoard, "board", DrawBoard},
        {Res::BmpMask, "stone mask", DrawMask},
        {Res::BmpBackground, "background", DrawBackground},
    };
    return arts;
}
