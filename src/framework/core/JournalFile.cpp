#include "framework/core/JournalFile.h"

#include "framework/core/Archive.h"

#include <array>
#include <cstring>

namespace {

constexpr char kSignature[8] = {'K', 'R', 'V', 'J', 'R', 'N', 'L', '2'};
constexpr char kBlockMark[4] = {'K', 'R', 'V', 'B'};
constexpr std::uint32_t kWholeContent = 1;
constexpr std::uint32_t kBodyChange = 2;
constexpr std::size_t kHeadBytes = 4 + 8;
constexpr std::size_t kTailBytes = 8 + 4 + sizeof kBlockMark;
constexpr std::size_t kIdentityBytes = 1 + 8 + 8 + 8 + 8 + 4;

// CRC-32 (the polynomial of zlib and PNG), eight bytes a step: the journal's
// first block holds the whole record.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeCrcTables()
{
    CrcTables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t s = 1; s < 8; ++s)
        for (std::uint32_t i = 0; i < 256; ++i)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}
constexpr CrcTables kCrc = MakeCrcTables();

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFU;
    for (; n >= 8; p += 8, n -= 8) {
        const std::uint32_t lo = c ^ DecodeLE32(p);
        const std::uint32_t hi = DecodeLE32(p + 4);
        c = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24]
            ^ kCrc[3][hi & 0xFF] ^ kCrc[2][(hi >> 8) & 0xFF] ^ kCrc[1][(hi >> 16) & 0xFF] ^ kCrc[0][hi >> 24];
    }
    for (; n > 0; ++p, --n)
        c = kCrc[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void Put(std::vector<std::uint8_t>& out, const void* p, std::size_t n)
{
    const std::size_t at = out.size();
    out.resize(at + n);
    if (n != 0)
        std::memcpy(out.data() + at, p, n);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    std::uint8_t b[4];
    EncodeLE32(v, b);
    Put(out, b, sizeof b);
}

void Put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    Put32(out, static_cast<std::uint32_t>(v));
    Put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t Get64(const std::uint8_t* p)
{
    return DecodeLE32(p) | std::uint64_t(DecodeLE32(p + 4)) << 32;
}

// Texts longer than a journal keeps are cut, at a character boundary.
std::string Bounded(const std::string& str)
{
    if (str.size() <= kMaxJournalText)
        return str;
    std::size_t n = kMaxJournalText;
    while (n > 0 && (static_cast<unsigned char>(str[n]) & 0xC0) == 0x80)
        --n;
    return str.substr(0, n);
}

void PutText(std::vector<std::uint8_t>& out, const std::string& str)
{
    const std::string text = Bounded(str);
    Put32(out, static_cast<std::uint32_t>(text.size()));
    Put(out, text.data(), text.size());
}

// A block begun at out[nStart] with its head: its payload is in place after it.
void EndBlock(std::vector<std::uint8_t>& out, std::size_t nStart, std::uint64_t nBodyAfter)
{
    const std::uint64_t nPayload = out.size() - nStart - kHeadBytes;
    for (int i = 0; i < 8; ++i)
        out[nStart + 4 + i] = static_cast<std::uint8_t>(nPayload >> (8 * i));
    Put64(out, nBodyAfter);
    Put32(out, Crc32(out.data() + nStart, out.size() - nStart));
    Put(out, kBlockMark, sizeof kBlockMark);
}

void BeginBlock(std::vector<std::uint8_t>& out, std::uint32_t nKind)
{
    Put32(out, nKind);
    Put64(out, 0);   // the payload's length, filled in by EndBlock
}

// Reads forward through bytes already known to be there.
struct Reader
{
    const std::uint8_t* p;
    std::size_t n;
    bool Has(std::uint64_t k) const { return k <= n; }
    const std::uint8_t* Take(std::size_t k)
    {
        const std::uint8_t* q = p;
        p += k;
        n -= k;
        return q;
    }
    bool Text(std::string& str)
    {
        if (!Has(4))
            return false;
        const std::uint32_t k = DecodeLE32(Take(4));
        if (k > kMaxJournalText || !Has(k))
            return false;
        str.assign(reinterpret_cast<const char*>(Take(k)), k);
        // A name with a NUL in it names nothing the system could open.
        return str.find('\0') == std::string::npos;
    }
};

bool DecodeWholeContent(Reader payload, CJournalContent& content)
{
    if (!payload.Text(content.strPath) || !payload.Text(content.strTitle) || !payload.Has(kIdentityBytes))
        return false;
    const std::uint8_t* id = payload.Take(kIdentityBytes);
    if (id[0] > 1)
        return false;
    if (id[0] == 1)
        content.identity = CFileIdentity{Get64(id + 1), Get64(id + 9), static_cast<std::int64_t>(Get64(id + 17)),
                                         static_cast<std::int64_t>(Get64(id + 25)), DecodeLE32(id + 33)};
    content.body.assign(payload.p, payload.p + payload.n);
    return true;
}

// Checked whole before the body changes, so a bad block leaves it as it was.
bool ApplyBodyChange(Reader payload, std::vector<std::uint8_t>& body, std::uint64_t nBodyAfter)
{
    if (!payload.Has(8))
        return false;
    const std::uint64_t nCut = Get64(payload.Take(8));
    if (nCut > body.size() || nCut + payload.n != nBodyAfter)
        return false;
    body.resize(static_cast<std::size_t>(nCut));
    body.insert(body.end(), payload.p, payload.p + payload.n);
    return true;
}

// The earlier journal: the document, the path and the title, then their
// lengths (32, 32 and 64 bits) and its signature, rewritten whole each time.
std::optional<CJournalContent> DecodeEarlierJournal(const std::uint8_t* pData, std::size_t n)
{
    constexpr char kEarlier[8] = {'K', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
    constexpr std::size_t kFooter = 4 + 4 + 8 + sizeof kEarlier;
    if (n < kFooter || std::memcmp(pData + n - sizeof kEarlier, kEarlier, sizeof kEarlier) != 0)
        return std::nullopt;
    const std::uint8_t* footer = pData + n - kFooter;
    const std::uint64_t nPath = DecodeLE32(footer);
    const std::uint64_t nTitle = DecodeLE32(footer + 4);
    const std::uint64_t nDocument = Get64(footer + 8);
    const std::uint64_t nBody = n - kFooter;
    if (nPath > kMaxJournalText || nTitle > kMaxJournalText || nDocument > nBody || nDocument + nPath + nTitle != nBody)
        return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(pData);
    CJournalContent content;
    content.strPath.assign(p + nDocument, nPath);
    content.strTitle.assign(p + nDocument + nPath, nTitle);
    if (content.strPath.find('\0') != std::string::npos || content.strTitle.find('\0') != std::string::npos)
        return std::nullopt;
    content.body.assign(pData, pData + nDocument);
    content.bWholeDocument = true;
    return content;
}

} // namespace

std::vector<std::uint8_t> JournalBytesOf(const CJournalContent& content)
{
    std::vector<std::uint8_t> out;
    out.reserve(sizeof kSignature + kHeadBytes + 8 + content.strPath.size() + content.strTitle.size() + kIdentityBytes
                + content.body.size() + kTailBytes);
    Put(out, kSignature, sizeof kSignature);
    BeginBlock(out, kWholeContent);
    PutText(out, content.strPath);
    PutText(out, content.strTitle);
    const CFileIdentity id = content.identity.value_or(CFileIdentity{});
    out.push_back(content.identity ? 1 : 0);
    Put64(out, id.nDevice);
    Put64(out, id.nInode);
    Put64(out, static_cast<std::uint64_t>(id.nSize));
    Put64(out, static_cast<std::uint64_t>(id.nModifiedSec));
    Put32(out, id.nModifiedNsec);
    Put(out, content.body.data(), content.body.size());
    EndBlock(out, sizeof kSignature, content.body.size());
    return out;
}

std::vector<std::uint8_t> JournalChangeBytes(std::uint64_t nCut, const std::uint8_t* pBytes, std::size_t n,
                                             std::uint64_t nBodyAfter)
{
    std::vector<std::uint8_t> out;
    out.reserve(kHeadBytes + 8 + n + kTailBytes);
    BeginBlock(out, kBodyChange);
    Put64(out, nCut);
    Put(out, pBytes, n);
    EndBlock(out, 0, nBodyAfter);
    return out;
}

std::optional<CJournalContent> DecodeJournal(const std::uint8_t* pData, std::size_t n)
{
    Reader file{pData, n};
    if (!file.Has(sizeof kSignature) || std::memcmp(file.Take(sizeof kSignature), kSignature, sizeof kSignature) != 0)
        return DecodeEarlierJournal(pData, n);
    std::optional<CJournalContent> content;
    while (file.Has(kHeadBytes)) {
        const std::uint8_t* pBlock = file.p;
        const std::uint32_t nKind = DecodeLE32(pBlock);
        const std::uint64_t nPayload = Get64(pBlock + 4);
        // Each part bounded by what is left before they are added up.
        if (nPayload > file.n || !file.Has(kHeadBytes + nPayload + kTailBytes))
            break;
        const std::size_t nCovered = kHeadBytes + static_cast<std::size_t>(nPayload) + 8;
        const std::uint8_t* pTail = pBlock + nCovered;
        if (DecodeLE32(pTail) != Crc32(pBlock, nCovered) || std::memcmp(pTail + 4, kBlockMark, sizeof kBlockMark) != 0)
            break;
        const Reader payload{pBlock + kHeadBytes, static_cast<std::size_t>(nPayload)};
        const std::uint64_t nBodyAfter = Get64(pTail - 8);
        if (!content) {
            CJournalContent first;
            if (nKind != kWholeContent || !DecodeWholeContent(payload, first) || first.body.size() != nBodyAfter)
                break;
            content = std::move(first);
        } else {
            if (nKind != kBodyChange || !ApplyBodyChange(payload, content->body, nBodyAfter))
                break;
        }
        file.Take(nCovered + 4 + sizeof kBlockMark);
    }
    return content;
}
