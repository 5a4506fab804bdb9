#include "PictureArt.h"

#include "resources/ResourceIds.h"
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

int DeviceSize(int nLogical, double scale)
{
    return std::max(1, static_cast<int>(std::lround(nLogical * scale)));
}

// Logical coordinate of the centre of device pixel x: x + 0.5 at scale 1.
double Centre(int x, double scale)
{
    return (x + 0.5) / scale;
}

// The logical pixel a device pixel falls in.
int LogicalPixel(int x, double scale)
{
    return static_cast<int>(std::floor(Centre(x, scale)));
}

double Dist2(double u, double v, double cx, double cy)
{
    const double dx = u - cx;
    const double dy = v - cy;
    return dx * dx + dy * dy;
}

// Shade takes the logical position (u, v) of a pixel's centre.
template <class Shade>
QImage DrawStone(QImage::Format format, double scale, Shade shade)
{
    const int n = DeviceSize(kStoneSize, scale);
    QImage image(n, n, format);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            image.setPixel(x, y, IsOnStoneDisc(x, y, scale) ? shade(Centre(x, scale), Centre(y, scale)) : kWhite);
    return image;
}

// Nearly black, with a soft grey highlight at the upper left.
QImage DrawBlackStone(double scale)
{
    return DrawStone(QImage::Format_RGB32, scale, [](double u, double v) {
        return Grey(28 + 120 * std::exp(-Dist2(u, v, 10, 10) / 32.0));
    });
}

// Light grey, with a white highlight at the upper left.
QImage DrawWhiteStone(double scale)
{
    return DrawStone(QImage::Format_RGB32, scale, [](double u, double v) {
        return Grey(206 + 60 * std::exp(-Dist2(u, v, 10, 10) / 40.0));
    });
}

// Grey, lit from the upper right: almost white there, mid-grey over the left and
// lower part, dark along the left edge.
QImage DrawThirdStone(double scale)
{
    return DrawStone(QImage::Format_RGB888, scale, [](double u, double v) {
        const double d = ((u - 15) - (v - 15)) / 28.0;
        double g = 152 + 150 * d;
        const double fromLeft = u - 1;
        if (fromLeft < 5)
            g -= 14 * (5 - fromLeft);
        return Grey(g);
    });
}

// White disc (colour 0) in a black frame (colour 1). One bit at every scale, so
// the OR and AND of the composition stay exact.
QImage DrawMask(double scale)
{
    const int n = DeviceSize(kStoneSize, scale);
    QImage image(n, n, QImage::Format_Mono);
    image.setColorTable({kWhite, qRgb(0, 0, 0)});
    image.fill(1);   // also the padding bits of each row, so the file comes out the same every time
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            image.setPixel(x, y, IsOnStoneDisc(x, y, scale) ? 0 : 1);
    return image;
}

// Wood with a faint grain, 19 x 19 lines, a darker two-pixel outer line, nine star points.
class CBoardArt
{
public:
    QRgb At(int x, int y, double scale) const
    {
        const int lx = LogicalPixel(x, scale);
        const int ly = LogicalPixel(y, scale);
        // The grain and the dots follow the continuous position; at scale 1 these are x and y.
        const double u = Centre(x, scale) - 0.5;
        const double v = Centre(y, scale) - 0.5;
        if (IsOnStarPoint(u, v))
            return kLine;
        if ((IsEdge(lx) && IsAlongEdge(ly)) || (IsEdge(ly) && IsAlongEdge(lx)))
            return kEdge;
        if ((IsLine(lx) && IsAlongLine(ly)) || (IsLine(ly) && IsAlongLine(lx)))
            return kLine;
        if (IsWood(lx) && IsWood(ly)) {
            const double grain = 3.0 * std::sin(u * 0.21 + 2.0 * std::sin(v * 0.037));
            return qRgb(Clamp(225 + grain), Clamp(164 + grain), Clamp(74 + grain / 2));
        }
        return kWhite;
    }

private:
    static constexpr int kLast = kBoardFirstLine + 18 * kBoardLineStep;   // 580
    static constexpr int kWoodMargin = 20;
    static constexpr QRgb kLine = qRgb(79, 60, 35);
    static constexpr QRgb kEdge = qRgb(52, 38, 20);

    static bool IsWood(int t) { return t >= kBoardFirstLine - kWoodMargin && t <= kLast + kWoodMargin; }
    static bool IsAlongLine(int t) { return t >= kBoardFirstLine && t <= kLast; }
    static bool IsLine(int t) { return IsAlongLine(t) && (t - kBoardFirstLine) % kBoardLineStep == 0; }
    // The outer line grows one pixel outwards.
    static bool IsAlongEdge(int t) { return t >= kBoardFirstLine - 1 && t <= kLast + 1; }
    static bool IsEdge(int t)
    {
        return t == kBoardFirstLine - 1 || t == kBoardFirstLine || t == kLast || t == kLast + 1;
    }
    // Dots seven pixels across where lines 4, 10 and 16 cross.
    static bool IsOnStarPoint(double u, double v)
    {
        for (int row : {4, 10, 16})
            for (int col : {4, 10, 16})
                if (Dist2(u, v, kBoardFirstLine + (col - 1) * kBoardLineStep,
                          kBoardFirstLine + (row - 1) * kBoardLineStep) <= 3.5 * 3.5)
                    return true;
        return false;
    }
};

QImage DrawBoard(double scale)
{
    const int n = DeviceSize(kBoardSize, scale);
    QImage image(n, n, QImage::Format_RGB888);
    const CBoardArt art;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            image.setPixel(x, y, art.At(x, y, scale));
    return image;
}

QImage DrawBackground(double scale)
{
    const int n = DeviceSize(kBackgroundSize, scale);
    QImage image(n, n, QImage::Format_RGB888);
    image.fill(kWhite);
    return image;
}

} // namespace

bool IsOnStoneDisc(int x, int y, double scale)
{
    const double r = kMaskDisc / 2.0;
    return Dist2(Centre(x, scale), Centre(y, scale), kStoneSize / 2.0, kStoneSize / 2.0) <= r * r;
}

const std::vector<CPictureArt>& PictureArts()
{
    static const std::vector<CPictureArt> arts = {
        {Res::BmpWhite, "white stone", {DrawWhiteStone}},
        {Res::BmpBlack, "black stone", {DrawBlackStone}},
        {Res::BmpThird, "third-colour stone", {DrawThirdStone}},
        {Res::BmpBoard, "board", {DrawBoard}},
        {Res::BmpMask, "stone mask", {DrawMask}},
        {Res::BmpBackground, "background", {DrawBackground}},
    };
    return arts;
}
