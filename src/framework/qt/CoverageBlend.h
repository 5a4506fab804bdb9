#pragma once

// The blend of BlendCoverage (framework/qt/RasterTarget.h) for each instruction
// set, and the rows both walk. Included by one source file per set, each
// compiled for its own: what is here has internal linkage, so that no copy is
// shared between them.
#include <QRgb>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>

void BlendCoverageSse2(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride,
                       int width, int height, QRgb colour);
void BlendCoverageAvx2(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride,
                       int width, int height, QRgb colour);

namespace {

// The raster engine's byte multiply, channel by channel: x × a / 255, rounded.
inline std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint64_t t = ((std::uint64_t{x} | (std::uint64_t{x} << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// Channels stay within a byte: the colour's are at most its alpha (255), so
// colour × c + dst × (255 − c) never carries into the next one. Groups of four
// pixels none of which is covered are left, all covered take the colour; the
// rest go to group.
template <typename Group>
inline void BlendRows(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride,
                      int width, int height, QRgb colour, Group group)
{
    for (int y = 0; y < height; ++y, pDst += nDstStride, pCoverage += nCoverageStride) {
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            std::uint32_t cover;
            std::memcpy(&cover, pCoverage + i, sizeof cover);
            if (cover == 0)
                continue;
            if (cover == 0xffffffffU) {
                std::fill_n(pDst + i, 4, colour);
                continue;
            }
            group(pDst + i, cover);
        }
        for (; i < width; ++i) {
            const std::uint32_t a = pCoverage[i];
            if (a != 0)
                pDst[i] = ByteMul(colour, a) + ByteMul(pDst[i], 255 - a);
        }
    }
}

} // namespace
