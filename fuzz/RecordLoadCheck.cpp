#include "RecordLoadCheck.h"

#include "PlayAgainstReference.h"
#include "RecordBytes.h"

#include "framework/core/Archive.h"
#include "model/KarvoDoc.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The count at the head of a record file, read plainly.
struct Head
{
    bool refused = false;
    std::size_t nHeadBytes = 0;
    std::uint64_t nCount = 0;
    std::uint64_t nMissing = 0;   // entries claimed beyond the data
    std::size_t nScript = 0;      // where the bytes after the last entry begin
};

Head ReadHead(const std::uint8_t* p, std::size_t n)
{
    Head h;
    if (n == 0)
        return h;   // not read at all: an empty record
    if (n < 2)
        return {.refused = true};
    h.nHeadBytes = 2;
    h.nCount = p[0] | unsigned(p[1]) << 8;
    if (h.nCount == 0xFFFF) {
        h.nHeadBytes = 6;
        if (n < 6)
            return {.refused = true};
        h.nCount = DecodeLE32(p + 2);
    }
    const std::uint64_t nData = n - h.nHeadBytes;
    // Past the bound only a file that holds every entry loads.
    h.refused = h.nCount > CKarvoDoc::kMaxRecordEntries && nData / 8 < h.nCount;
    h.nMissing = h.nCount - std::min(h.nCount, (nData + 7) / 8);
    h.nScript = std::min<std::uint64_t>(n, h.nHeadBytes + 8 * h.nCount);
    return h;
}

// The entries of the file, zero where the data ends.
std::vector<BoardPoint> EntriesOf(const std::uint8_t* p, const Head& h)
{
    std::vector<std::uint8_t> bytes(p + h.nHeadBytes, p + h.nScript);
    bytes.resize(8 * h.nCount);
    std::vector<BoardPoint> moves(h.nCount);
    for (std::size_t i = 0; i < moves.size(); ++i)
        moves[i] = {std::int32_t(DecodeLE32(&bytes[8 * i])), std::int32_t(DecodeLE32(&bytes[8 * i + 4]))};
    return moves;
}

// The file saving must write: the count in 2 bytes, or escaped in 6, then the entries.
std::vector<std::uint8_t> FileOf(const std::vector<BoardPoint>& moves)
{
    const std::uint32_t n = static_cast<std::uint32_t>(moves.size());
    std::vector<std::uint8_t> bytes(n < 0xFFFF ? 2 : 6);
    if (n < 0xFFFF) {
        bytes[0] = std::uint8_t(n);
        bytes[1] = std::uint8_t(n >> 8);
    } else {
        bytes[0] = bytes[1] = 0xFF;
        EncodeLE32(n, &bytes[2]);
    }
    for (BoardPoint p : moves) {
        bytes.resize(bytes.size() + 8);
        EncodeLE32(std::uint32_t(p.row), &bytes[bytes.size() - 8]);
        EncodeLE32(std::uint32_t(p.col), &bytes[bytes.size() - 4]);
    }
    return bytes;
}

} // namespace

std::string LoadAndPlayRecord(const std::uint8_t* pData, std::size_t nSize, std::uint64_t nMaxMissing)
{
    const Head head = ReadHead(pData, nSize);
    if (!head.refused && head.nMissing > nMaxMissing)
        return {};

    CKarvoDoc doc;
    const bool bLoaded = LoadRecord(doc, pData, nSize);
    if (head.refused) {
        if (bLoaded)
            return "a count the record cannot hold loaded";
        return doc.Moves().empty() ? std::string() : "a refused file left entries";
    }
    if (!bLoaded)
        return "the file was refused";
    const std::vector<BoardPoint> entries = EntriesOf(pData, head);
    if (doc.Moves() != entries)
        return "the record differs from the file's entries";
    if (SaveRecord(doc) != FileOf(entries))
        return "the record is saved differently";
    return PlayAgainstReference(doc, pData + head.nScript, nSize - head.nScript);
}
