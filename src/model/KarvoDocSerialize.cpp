// The game record file: the move record and nothing else, little-endian.
//   count   2 bytes, or FF FF and then 4 bytes when it is 65535 or more
//   entries 8 bytes each: row, column (signed 32-bit)
#include "model/KarvoDoc.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::uint16_t kCountEscape = 0xFFFF;
constexpr std::uint64_t kEntryBytes = 8;

} // namespace

// A file cut short still loads, its missing entries (0, 0). How many may be
// missing is bounded, so that a few bytes claiming four billion entries cannot
// make the record allocate gigabytes: such a count is refused as a failed load.
std::uint64_t CKarvoDoc::MaxEntriesFor(std::uint64_t nBytesLeft)
{
    return (nBytesLeft + kEntryBytes - 1) / kEntryBytes + kMaxMissingEntries;
}

void CKarvoDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::size_t n = m_moves.size();
        if (n < kCountEscape) {
            ar << static_cast<std::uint16_t>(n);
        } else {
            ar << kCountEscape << static_cast<std::uint32_t>(n);
        }
        for (const BoardPoint& p : m_moves)
            ar << p.row << p.col;
        return;
    }

    std::uint16_t wCount = 0;
    ar >> wCount;
    std::uint32_t nCount = wCount;
    if (wCount == kCountEscape)
        ar >> nCount;
    if (nCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        nCount > MaxEntriesFor(ar.BytesLeft()))
        throw CArchiveException(CArchiveException::badCount);

    std::vector<BoardPoint> moves(nCount);
    for (BoardPoint& p : moves) {
        std::uint8_t bytes[kEntryBytes] = {};
        const std::size_t got = ar.Read(bytes, sizeof bytes);
        p.row = static_cast<std::int32_t>(DecodeLE32(bytes));
        p.col = static_cast<std::int32_t>(DecodeLE32(bytes + 4));
        if (got < sizeof bytes)
            break;
    }
    m_moves.swap(moves);
}
