// The game record file: the move record and nothing else, little-endian.
//   count   2 bytes, or FF FF and then 4 bytes when it is 65535 or more
//   entries 8 bytes each: row, column (signed 32-bit)
#include "model/KarvoDoc.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"

#include <cstdint>
#include <algorithm>

namespace {

constexpr std::uint16_t kCountEscape = 0xFFFF;
constexpr std::uint64_t kEntryBytes = 8;

} // namespace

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
    // Checked before the record is allocated: a few bytes claiming billions of
    // entries cost nothing.
    if (nCount > kMaxRecordEntries)
        throw CArchiveException(CArchiveException::badCount);

    // Entries are read in blocks; what the data does not reach stays (0, 0), and a
    // partial last entry keeps the bytes it has. Each block is decoded and
    // appended, so the record's memory is written once.
    std::vector<BoardPoint> moves;
    moves.reserve(nCount);
    constexpr std::size_t kBlockEntries = 8192;
    std::vector<std::uint8_t> block(kBlockEntries * kEntryBytes);
    while (moves.size() < nCount) {
        const std::size_t want = std::min<std::size_t>(kBlockEntries, nCount - moves.size()) * kEntryBytes;
        const std::size_t got = ar.Read(block.data(), want);
        const std::size_t entries = (got + kEntryBytes - 1) / kEntryBytes;
        std::fill(block.begin() + static_cast<std::ptrdiff_t>(got),
                  block.begin() + static_cast<std::ptrdiff_t>(entries * kEntryBytes), 0);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* bytes = block.data() + i * kEntryBytes;
            moves.push_back({static_cast<std::int32_t>(DecodeLE32(bytes)), static_cast<std::int32_t>(DecodeLE32(bytes + 4))});
        }
        if (got < want) {
            moves.resize(nCount);
            break;
        }
    }
    m_moves.swap(moves);
}
