// Four pixels at a time in one AVX2 register. Built for AVX2 (its own compile
// options) and called only where the processor has it.
#include "CoverageBlend.h"

#include <immintrin.h>

namespace {

// The byte multiply on sixteen-bit lanes: each channel x × a stays below 2^16.
inline __m256i ByteMul(__m256i x, __m256i a)
{
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)),
                             8);
}

} // namespace

void BlendCoverageAvx2(quint32* pDst, qsizetype nDstStride, const uchar* pCoverage, qsizetype nCoverageStride,
                       int width, int height, QRgb colour)
{
    const __m256i c16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
    const __m256i full = _mm256_set1_epi16(255);
    BlendRows(pDst, nDstStride, pCoverage, nCoverageStride, width, height, colour, [&](quint32* p, std::uint32_t cover) {
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(cover));
        a = _mm_unpacklo_epi8(a, a);    // c0 c0 c1 c1 c2 c2 c3 c3
        a = _mm_unpacklo_epi16(a, a);   // each four times
        const __m256i a16 = _mm256_cvtepu8_epi16(a);
        const __m256i d16 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        const __m256i r = _mm256_add_epi16(ByteMul(c16, a16), ByteMul(d16, _mm256_sub_epi16(full, a16)));
        // The packing works within each half: the two halves' low quarters are the pixels.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(r, r), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    });
}
