#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <optional>
#include <vector>

class QPainter;

// The pixels a raster painter writes, where writing them straight gives what
// the painter would: a 32-bit image (on the screen, the window's backing
// store), a whole number of device pixels to a logical pixel with no scaling
// or turning of the painter's own, source-over at full opacity, and a clip
// of one rectangle.
struct CRasterTarget
{
    QImage* pImage = nullptr;
    // Its pixels and line stride in bytes, and its format, asked once: each
    // costs a call into Qt, more than a small glyph's blend.
    uchar* pBits = nullptr;
    qsizetype nStride = 0;
    QImage::Format format = QImage::Format_Invalid;
    QPoint origin;      // the device pixel of logical (0, 0)
    int nRatio = 1;     // device pixels to a logical pixel
    QRect clip;         // the device pixels the painter may change, within the image
    bool bWidget = false;   // a widget's paint, whose glyphs Qt may render otherwise than an image's

    // Nothing where any of that does not hold. pClip, where given, is the
    // painter's own clip, one rectangle (logical pixels) its caller has just
    // set in place of any other: the painter need not be asked for it.
    static std::optional<CRasterTarget> Of(const QPainter& painter, const QRect* pClip = nullptr);

    QPoint DevicePoint(QPoint logical) const { return origin + logical * nRatio; }
    quint32* Line(int y) const { return reinterpret_cast<quint32*>(pBits + y * nStride); }
    // The part of the device rectangle (left, top, width, height) within the
    // clip, as first and last lines and columns; false where none is.
    bool Clip(int left, int top, int width, int height, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = std::max(left, clip.left());
        y0 = std::max(top, clip.top());
        x1 = std::min(left + width - 1, clip.right());
        y1 = std::min(top + height - 1, clip.bottom());
        return x0 <= x1 && y0 <= y1;
    }
};

// A painter's raster target, looked for when first asked.
class CRasterTargetOf
{
public:
    explicit CRasterTargetOf(const QPainter& painter, const QRect* pClip = nullptr) : m_painter(painter), m_pClip(pClip)
    {
    }
    const CRasterTarget* Get()
    {
        if (!m_bLooked) {
            m_bLooked = true;
            m_target = CRasterTarget::Of(m_painter, m_pClip);
        }
        return m_target ? &*m_target : nullptr;
    }

private:
    const QPainter& m_painter;
    const QRect* m_pClip;
    bool m_bLooked = false;
    std::optional<CRasterTarget> m_target;
};

// A premultiplied picture whose pixels are all opaque or all clear, as drawing
// it over any pixels (source over) gives them: its opaque runs copied, the rest
// left.
class COpaqueStamp
{
public:
    // Nothing where a pixel of picture (32-bit premultiplied) is partly clear.
    static std::optional<COpaqueStamp> Of(const QImage& picture);
    // With its top-left at the device pixel at, within the target's clip.
    void Draw(const CRasterTarget& target, QPoint at) const;

private:
    QImage m_picture;
    std::vector<std::vector<std::pair<int, int>>> m_runs;   // each line's opaque runs [first, end)
};

// dst = colour × coverage + dst × (255 − coverage) over a rectangle of pixels
// (strides in pixels and bytes), each channel rounded as the raster engine's
// byte multiply rounds it: what drawing a glyph's 8-bit coverage in the opaque
// colour gives on a 32-bit target (coverage 0 leaves a pixel, 255 writes the
// colour).
void BlendCoverage(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride, int width,
                   int height, QRgb colour);
