#include "framework/qt/RasterTarget.h"

#include "CoverageBlend.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>


namespace {

bool IsWhole(qreal v)
{
    return v == std::floor(v);
}

} // namespace

std::optional<CRasterTarget> CRasterTarget::Of(const QPainter& painter, const QRect* pClip)
{
    QPaintEngine* pEngine = painter.paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster || !painter.device())
        return std::nullopt;
    QPaintDevice* pDevice = pEngine->paintDevice();
    if (!pDevice || pDevice->devType() != QInternal::Image)
        return std::nullopt;
    auto* pImage = static_cast<QImage*>(pDevice);
    // Shared, the image would be copied on the first write, away from the painter's pixels.
    if ((pImage->format() != QImage::Format_RGB32 && pImage->format() != QImage::Format_ARGB32_Premultiplied)
        || !pImage->isDetached())
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || painter.worldTransform().type() > QTransform::TxTranslate)
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    const qreal ratio = t.m11();
    if (t.type() > QTransform::TxScale || t.m22() != ratio || ratio < 1 || !IsWhole(ratio)
        || ratio != pImage->devicePixelRatio() || !IsWhole(t.dx()) || !IsWhole(t.dy()))
        return std::nullopt;
    CRasterTarget target;
    target.pImage = pImage;
    target.pBits = pImage->bits();   // detached: no copy is made
    target.nStride = pImage->bytesPerLine();
    target.format = pImage->format();
    target.nRatio = static_cast<int>(ratio);
    target.origin = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    target.bWidget = painter.device()->devType() == QInternal::Widget;
    target.clip = pImage->rect();
    // The painter's own clip, in device pixels, must be one rectangle; the
    // system's (a paint event's region) must hold it within one of its own.
    if (pClip || painter.hasClipping()) {
        QRect r;
        if (pClip) {
            r = *pClip;
        } else {
            const QRegion own = painter.clipRegion();
            if (own.rectCount() > 1)
                return std::nullopt;
            r = own.boundingRect();
        }
        target.clip &= QRect(target.DevicePoint(r.topLeft()), r.size() * target.nRatio);
    }
    const QRegion system = pEngine->systemClip();
    if (!system.isEmpty()) {
        bool bWithin = false;
        for (const QRect& r : system)
            if (r.contains(target.clip)) {
                bWithin = true;
                break;
            }
        if (!bWithin && system.rectCount() > 1)
            return std::nullopt;
        if (!bWithin)
            target.clip &= system.boundingRect();
    }
    return target;
}

std::optional<COpaqueStamp> COpaqueStamp::Of(const QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    COpaqueStamp stamp;
    stamp.m_picture = picture;
    stamp.m_runs.resize(static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const auto* pLine = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width();) {
            const quint32 alpha = qAlpha(pLine[x]);
            if (alpha != 0 && alpha != 255)
                return std::nullopt;
            if (alpha == 0) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < picture.width() && qAlpha(pLine[x]) == 255)
                ++x;
            stamp.m_runs[static_cast<std::size_t>(y)].emplace_back(first, x);
        }
    }
    return stamp;
}

void COpaqueStamp::Draw(const CRasterTarget& target, QPoint at) const
{
    int left, top, right, bottom;
    if (!target.Clip(at.x(), at.y(), m_picture.width(), m_picture.height(), left, top, right, bottom))
        return;
    const uchar* const pPicture = m_picture.constBits();
    const qsizetype nPictureStride = m_picture.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        quint32* const pDst = target.Line(y);
        const auto* pSrc = reinterpret_cast<const quint32*>(pPicture + (y - at.y()) * nPictureStride);
        for (const auto& [first, end] : m_runs[static_cast<std::size_t>(y - at.y())]) {
            const int x0 = std::max(at.x() + first, left);
            const int x1 = std::min(at.x() + end, right + 1);
            if (x0 < x1)
                std::memcpy(pDst + x0, pSrc + (x0 - at.x()), static_cast<std::size_t>(x1 - x0) * sizeof(quint32));
        }
    }
}

// Both blends share their rows and their byte multiply; each is compiled for
// its own instruction set (CoverageBlendAvx2.cpp), and this machine's is taken.
void BlendCoverage(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride, int width,
                   int height, QRgb colour)
{
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    (s_bAvx2 ? BlendCoverageAvx2 : BlendCoverageSse2)(pDst, nDstStride, pCoverage, nCoverageStride, width, height,
                                                      colour);
}
