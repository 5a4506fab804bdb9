// The game record file: the move record and nothing else, little-endian.
//   count   2 bytes, or FF FF and then 4 bytes when it is 65535 or more
//   entries 8 bytes each: row, column (signed 32-bit)
#include "model/KarvoDoc.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"
#include "model/HugePages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <bit>
#include <cstring>
#include <type_traits>
#include <unistd.h>

namespace {

constexpr std::uint16_t kCountEscape = 0xFFFF;
constexpr std::uint64_t kEntryBytes = 8;
// The record holds entries as the file does, two 32-bit integers each.
static_assert(sizeof(BoardPoint) == kEntryBytes && std::is_trivially_copyable_v<BoardPoint>);

std::uint64_t PhysicalMemory()
{
    const long nPages = ::sysconf(_SC_PHYS_PAGES);
    const long nPageSize = ::sysconf(_SC_PAGESIZE);
    return nPages > 0 && nPageSize > 0 ? std::uint64_t(nPages) * std::uint64_t(nPageSize) : 0;
}

// A count beyond the bound is the file's own when every entry is there (a
// record saved after play past the bound), and the record and the machine can
// hold it.
bool HoldsLongRecord(const CArchive& ar, std::uint32_t nCount)
{
    return nCount <= std::uint32_t(INT32_MAX) && ar.BytesLeft() / kEntryBytes >= nCount
           && nCount * CKarvoDoc::kMaxBytesPerReplayedEntry <= PhysicalMemory();
}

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
        // The record holds its entries as the file does: on a little-endian
        // host it is written as it lies, otherwise a block at a time.
        if constexpr (std::endian::native == std::endian::little) {
            ar.Write(m_moves.data(), n * kEntryBytes);
        } else {
            constexpr std::size_t kBlockEntries = 1024;
            std::uint8_t block[kBlockEntries * kEntryBytes];
            for (std::size_t first = 0; first < n; first += kBlockEntries) {
                const std::size_t count = std::min(kBlockEntries, n - first);
                for (std::size_t i = 0; i < count; ++i) {
                    EncodeLE32(static_cast<std::uint32_t>(m_moves[first + i].row), block + i * kEntryBytes);
                    EncodeLE32(static_cast<std::uint32_t>(m_moves[first + i].col), block + i * kEntryBytes + 4);
                }
                ar.Write(block, count * kEntryBytes);
            }
        }
        return;
    }

    std::uint16_t wCount = 0;
    ar >> wCount;
    std::uint32_t nCount = wCount;
    if (wCount == kCountEscape)
        ar >> nCount;
    // Checked before the record is allocated: a few bytes claiming billions of
    // entries cost nothing.
    if (nCount > kMaxRecordEntries && !HoldsLongRecord(ar, nCount))
        throw CArchiveException(CArchiveException::badCount);

    // Entries are read in blocks straight into the record, which holds them as
    // the file does (two 32-bit integers each; swapped on a big-endian host).
    // What the data does not reach stays (0, 0), and a partial last entry keeps
    // the bytes it has. A block is zeroed just before it is read into, while it
    // is in the cache, so the record's memory is not walked twice; so is the
    // grid's replay, which keeps its positions for the initial update's GoToEnd.
    std::vector<BoardPoint> moves;
    moves.reserve(nCount);
    PreferHugePages(moves.data(), nCount * kEntryBytes);
    CReplayPositions loaded(moves);
    loaded.SetSpacingAs(m_positions);
    loaded.Reserve(static_cast<std::int32_t>(nCount));
    std::array<StoneColor, kGridCells> grid;
    loaded.GridAt(grid.data(), 0);   // the empty board
    std::int32_t replayed = 0;
    constexpr std::size_t kBlockEntries = 32768;
    while (moves.size() < nCount) {
        const std::size_t first = moves.size();
        moves.resize(first + std::min<std::size_t>(kBlockEntries, nCount - first));
        const std::size_t want = (moves.size() - first) * kEntryBytes;
        const std::size_t got = ar.Read(moves.data() + first, want);
        if constexpr (std::endian::native == std::endian::big) {
            for (std::size_t i = first; i < moves.size(); ++i) {
                std::uint8_t bytes[kEntryBytes];
                std::memcpy(bytes, &moves[i], kEntryBytes);
                moves[i] = {static_cast<std::int32_t>(DecodeLE32(bytes)), static_cast<std::int32_t>(DecodeLE32(bytes + 4))};
            }
        }
        if (got < want)
            moves.resize(nCount);
        loaded.Replay(grid.data(), replayed, static_cast<std::int32_t>(moves.size()));
        replayed = static_cast<std::int32_t>(moves.size());
        if (got < want)
            break;
    }
    RecordReplaced();
    m_moves.swap(moves);
    m_positions.Adopt(loaded);
    UpdateAllViews(DocChange::Record);
}
