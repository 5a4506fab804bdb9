// Four pixels at a time, each channel a sixteen-bit lane: two SSE2 registers.
#include "CoverageBlend.h"

#include <emmintrin.h>

namespace {

// The byte multiply on sixteen-bit lanes: each channel x × a stays below 2^16.
inline __m128i ByteMul(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

} // namespace

void BlendCoverageSse2(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride,
                       int width, int height, QRgb colour)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i full = _mm_set1_epi16(255);
    BlendRows(pDst, nDstStride, pCoverage, nCoverageStride, width, height, colour, [&](quint32* p, std::uint32_t cover) {
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(cover));
        a = _mm_unpacklo_epi8(a, a);    // c0 c0 c1 c1 c2 c2 c3 c3
        a = _mm_unpacklo_epi16(a, a);   // each four times
        const __m128i aLo = _mm_unpacklo_epi8(a, zero);
        const __m128i aHi = _mm_unpackhi_epi8(a, zero);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lo = _mm_add_epi16(ByteMul(c16, aLo), ByteMul(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLo)));
        const __m128i hi = _mm_add_epi16(ByteMul(c16, aHi), ByteMul(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHi)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    });
}
