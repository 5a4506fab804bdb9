#include "framework/core/JournalFile.h"

#include "framework/core/Archive.h"
#include "framework/core/Document.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kSignature[8] = {'K', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kFooterBytes = 4 + 4 + 8 + sizeof kSignature;

void AppendFooter(CMemoryStream& out, std::size_t nPath, std::size_t nTitle, std::uint64_t nDocument)
{
    std::uint8_t footer[kFooterBytes];
    EncodeLE32(static_cast<std::uint32_t>(nPath), footer);
    EncodeLE32(static_cast<std::uint32_t>(nTitle), footer + 4);
    EncodeLE32(static_cast<std::uint32_t>(nDocument), footer + 8);
    EncodeLE32(static_cast<std::uint32_t>(nDocument >> 32), footer + 12);
    std::memcpy(footer + 16, kSignature, sizeof kSignature);
    out.Write(footer, sizeof footer);
}

// Texts longer than a journal takes back are cut, at a character boundary.
std::string Bounded(const std::string& str)
{
    if (str.size() <= kMaxJournalText)
        return str;
    std::size_t n = kMaxJournalText;
    while (n > 0 && (static_cast<unsigned char>(str[n]) & 0xC0) == 0x80)
        --n;
    return str.substr(0, n);
}

void AppendTexts(CMemoryStream& out, const std::string& strPath, const std::string& strTitle, std::uint64_t nDocument)
{
    const std::string path = Bounded(strPath);
    const std::string title = Bounded(strTitle);
    out.Write(path.data(), path.size());
    out.Write(title.data(), title.size());
    AppendFooter(out, path.size(), title.size(), nDocument);
}

} // namespace

std::vector<std::uint8_t> JournalBytesOf(CDocument& contents, const std::string& strPath, const std::string& strTitle)
{
    CMemoryStream out;
    CArchive ar(out, CArchive::store);
    contents.Serialize(ar);
    ar.Close();
    const std::uint64_t nDocument = out.Data().size();
    AppendTexts(out, strPath, strTitle, nDocument);
    return out.TakeData();
}

std::optional<CJournalContent> DecodeJournal(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kFooterBytes)
        return std::nullopt;
    const std::uint8_t* footer = bytes.data() + bytes.size() - kFooterBytes;
    if (std::memcmp(footer + 16, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    const std::uint64_t nPath = DecodeLE32(footer);
    const std::uint64_t nTitle = DecodeLE32(footer + 4);
    const std::uint64_t nDocument = DecodeLE32(footer + 8) | std::uint64_t(DecodeLE32(footer + 12)) << 32;
    // Each part bounded before they are added up, so the sum cannot wrap.
    const std::uint64_t nBody = bytes.size() - kFooterBytes;
    if (nPath > kMaxJournalText || nTitle > kMaxJournalText || nDocument > nBody
        || nDocument + nPath + nTitle != nBody)
        return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(bytes.data());
    CJournalContent content;
    content.document.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nDocument));
    content.strPath.assign(p + nDocument, nPath);
    content.strTitle.assign(p + nDocument + nPath, nTitle);
    // A name with a NUL in it names nothing the system could open.
    if (content.strPath.find('\0') != std::string::npos || content.strTitle.find('\0') != std::string::npos)
        return std::nullopt;
    return content;
}

void LoadJournalDocument(CDocument& doc, const CJournalContent& content)
{
    doc.DeleteContents();
    if (content.document.empty())
        return;   // as a file of 0 bytes opens: an empty document
    CMemoryStream in(content.document.data(), content.document.size());
    CArchive ar(in, CArchive::load);
    doc.Serialize(ar);
}
