#include "exchange/SgfReader.h"

#include "exchange/SgfFormat.h"

#include "framework/core/Archive.h"
#include "model/KarvoDoc.h"
#include "model/TurnSchedule.h"

#include <algorithm>
#include <unistd.h>


namespace {

// The longest value kept of a property that is read; longer ones are cut and
// marked, and no property Karvo reads has a valid value that long.
constexpr std::size_t kMaxKeptValue = 40;
constexpr std::size_t kMaxIdent = 8;

// Bytes of a stream one at a time, read ahead in blocks.
class CByteReader
{
public:
    explicit CByteReader(CByteStream& in) : m_in(in), m_buffer(1 << 16) {}

    int Peek()
    {
        if (m_nPos == m_nEnd) {
            m_nOffset += static_cast<std::int64_t>(m_nEnd);
            m_nEnd = m_in.Read(m_buffer.data(), m_buffer.size());
            m_nPos = 0;
            if (m_nEnd == 0)
                return -1;
        }
        return m_buffer[m_nPos];
    }
    int Next()
    {
        const int c = Peek();
        if (c >= 0)
            ++m_nPos;
        return c;
    }
    // Offset of the byte Peek gives.
    std::int64_t Offset() const { return m_nOffset + static_cast<std::int64_t>(m_nPos); }

private:
    CByteStream& m_in;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_nPos = 0;
    std::size_t m_nEnd = 0;
    std::int64_t m_nOffset = 0;
};

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }

// A property of the node being read: how many values it had, the first one.
struct CKept
{
    int nValues = 0;
    std::string strFirst;
    bool bCut = false;   // the first value was longer than what is kept
};

// The properties of one node that decide what it is.
struct CNode
{
    CKept b, w, entry, size, game;
    std::string strSetup;   // the first setup property met, "AB", "AW" or "AE"

    CKept* Slot(std::string_view ident)
    {
        if (ident == "B") return &b;
        if (ident == "W") return &w;
        if (ident == Sgf::kEntryProperty) return &entry;
        if (ident == "SZ") return &size;
        if (ident == "GM") return &game;
        return nullptr;
    }
};

std::string Printable(std::string_view s)
{
    std::string out;
    for (const char c : s)
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

std::string Shown(std::string_view ident, const CKept& kept)
{
    return std::string(ident) + "[" + Printable(kept.strFirst) + (kept.bCut ? "..." : "") + "]";
}

class CSgfParser
{
public:
    CSgfParser(CByteStream& in, std::uint32_t nMax) : m_in(in), m_nMax(nMax) {}

    CSgfGame Run()
    {
        CSgfGame game;
        if (auto refusal = Parse())
            game.refusal = std::move(refusal);
        else
            game.moves = std::move(m_moves);
        return game;
    }

private:
    std::optional<CSgfRefusal> Parse()
    {
        // Text before the first game tree is not SGF's business.
        for (int c = m_in.Next(); c != '('; c = m_in.Next())
            if (c < 0)
                return NotSgf("no game tree");
        bool bNeedNode = true;   // after "(" a node must start
        for (;;) {
            SkipSpace();
            const std::int64_t at = m_in.Offset();
            const int c = m_in.Next();
            if (c < 0)
                return Refuse(CSgfRefusal::EndsEarly, {});
            if (c == ';') {
                if (m_nNode >= 0)
                    if (auto r = FinishNode())
                        return r;
                ++m_nNode;
                m_node = {};
                bNeedNode = false;
            } else if (bNeedNode) {
                return NotSgf(at);
            } else if (c == '(') {
                bNeedNode = true;   // the first variation goes on with the main line
            } else if (c == ')') {
                return FinishNode();   // the main line ends at the first close
            } else if (IsUpper(c) || IsLower(c)) {
                if (auto r = ReadProperty(c))
                    return r;
            } else {
                return NotSgf(at);
            }
        }
    }

    void SkipSpace()
    {
        while (IsSpace(m_in.Peek()))
            m_in.Next();
    }

    // An identifier and its values. Lower-case letters in an identifier are
    // an old form's decoration and do not count.
    std::optional<CSgfRefusal> ReadProperty(int first)
    {
        std::string ident;
        bool bTooLong = false;
        for (int c = first;; c = m_in.Next()) {
            if (IsUpper(c)) {
                if (ident.size() < kMaxIdent)
                    ident += static_cast<char>(c);
                else
                    bTooLong = true;
            }
            const int next = m_in.Peek();
            if (!IsUpper(next) && !IsLower(next))
                break;
        }
        if (bTooLong)
            ident.clear();
        if (ident == "AB" || ident == "AW" || ident == "AE") {
            if (m_node.strSetup.empty())
                m_node.strSetup = ident;
        }
        CKept* pKept = m_node.Slot(ident);

        SkipSpace();
        if (m_in.Peek() != '[')
            return NotSgf(m_in.Offset());
        while (m_in.Peek() == '[') {
            m_in.Next();
            std::string value;
            bool bCut = false;
            for (;;) {
                int c = m_in.Next();
                if (c < 0)
                    return Refuse(CSgfRefusal::EndsEarly, {});
                if (c == ']')
                    break;
                if (c == '\\') {
                    c = m_in.Next();
                    if (c < 0)
                        return Refuse(CSgfRefusal::EndsEarly, {});
                }
                if (!pKept)
                    continue;
                if (value.size() < kMaxKeptValue)
                    value += static_cast<char>(c);
                else
                    bCut = true;
            }
            if (pKept && pKept->nValues++ == 0) {
                pKept->strFirst = std::move(value);
                pKept->bCut = bCut;
            }
            SkipSpace();
        }
        return std::nullopt;
    }

    std::optional<CSgfRefusal> FinishNode()
    {
        const CNode& n = m_node;
        if (n.size.nValues > 0 && (n.size.nValues > 1 || (n.size.strFirst != "19" && n.size.strFirst != "19:19")))
            return Refuse(CSgfRefusal::BoardSize, Shown("SZ", n.size));
        if (n.game.nValues > 0 && (n.game.nValues > 1 || n.game.strFirst != "1"))
            return Refuse(CSgfRefusal::NotGo, Shown("GM", n.game));

        if (n.entry.nValues > 0) {
            const auto p = n.entry.nValues == 1 && !n.entry.bCut ? Sgf::EntryOfText(n.entry.strFirst) : std::nullopt;
            if (!p)
                return Refuse(CSgfRefusal::BadEntry, Shown(Sgf::kEntryProperty, n.entry));
            return Add(*p, Shown(Sgf::kEntryProperty, n.entry));
        }
        if (!n.strSetup.empty())
            return Refuse(CSgfRefusal::Setup, n.strSetup);
        if (n.b.nValues > 0 && n.w.nValues > 0)
            return Refuse(CSgfRefusal::BadMove, "B and W");
        if (n.b.nValues == 0 && n.w.nValues == 0)
            return std::nullopt;

        const bool bBlack = n.b.nValues > 0;
        const CKept& move = bBlack ? n.b : n.w;
        const std::string strShown = Shown(bBlack ? "B" : "W", move);
        std::optional<BoardPoint> p;
        if (move.nValues == 1 && !move.bCut)
            p = move.strFirst.empty() || move.strFirst == "tt" ? PassPoint : Sgf::PointOfText(move.strFirst);
        if (!p)
            return Refuse(CSgfRefusal::BadMove, strShown);
        const std::int64_t nMove = static_cast<std::int64_t>(m_moves.size()) + 1;
        if (ColorValueOfMove(nMove) != (bBlack ? Stone::Black : Stone::White))
            return Refuse(CSgfRefusal::WrongColour, strShown);
        return Add(*p, strShown);
    }

    std::optional<CSgfRefusal> Add(BoardPoint p, std::string strShown)
    {
        if (m_moves.size() >= m_nMax)
            return Refuse(CSgfRefusal::TooManyMoves, std::move(strShown));
        m_moves.push_back(p);
        return std::nullopt;
    }

    CSgfRefusal Refuse(CSgfRefusal::Kind kind, std::string strProperty) const
    {
        CSgfRefusal r;
        r.kind = kind;
        r.node = m_nNode;
        r.move = static_cast<std::int64_t>(m_moves.size()) + 1;
        r.strProperty = std::move(strProperty);
        return r;
    }
    CSgfRefusal NotSgf(std::int64_t at) const
    {
        CSgfRefusal r = Refuse(CSgfRefusal::NotSgf, {});
        r.byteOffset = at;
        return r;
    }
    CSgfRefusal NotSgf(const char*) const { return Refuse(CSgfRefusal::NotSgf, {}); }

    CByteReader m_in;
    std::uint32_t m_nMax;
    std::vector<BoardPoint> m_moves;
    CNode m_node;
    std::int64_t m_nNode = -1;
};

std::string ColourWords(const MoveColor& mc)
{
    const char* szWords = mc.color == Stone::Black ? "black" : mc.color == Stone::White ? "white" : "the third colour";
    return std::string(szWords) + " (" + std::string(mc.name) + ")";
}

} // namespace

std::uint32_t SgfEntryLimit()
{
    const long nPages = ::sysconf(_SC_PHYS_PAGES);
    const long nPageSize = ::sysconf(_SC_PAGESIZE);
    const std::uint64_t nMemory = nPages > 0 && nPageSize > 0 ? std::uint64_t(nPages) * std::uint64_t(nPageSize) : 0;
    const std::uint64_t nReplayable = nMemory / CKarvoDoc::kMaxBytesPerReplayedEntry;
    return static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(nReplayable, CKarvoDoc::kMaxRecordEntries, std::uint64_t(INT32_MAX)));
}

CSgfGame ReadSgf(CByteStream& in, std::uint32_t nMaxEntries)
{
    return CSgfParser(in, nMaxEntries).Run();
}

CSgfGame ReadSgf(const void* pData, std::size_t nSize, std::uint32_t nMaxEntries)
{
    CMemoryStream stream(pData, nSize);
    return ReadSgf(stream, nMaxEntries);
}

std::string CSgfRefusal::Describe() const
{
    const std::string strNode = "node " + std::to_string(node) + ": ";
    const std::string strMove = std::to_string(move);
    switch (kind) {
    case NotSgf:
        if (byteOffset < 0)
            return "not an SGF file: it holds no game tree";
        return "not an SGF file: unexpected text at byte " + std::to_string(byteOffset)
               + (node >= 0 ? " (in node " + std::to_string(node) + ")" : "");
    case EndsEarly:
        return node < 0 ? "the file ends before its first node"
                        : "the file ends inside node " + std::to_string(node) + ", before the game does";
    case NotGo:
        return strNode + strProperty + ": the game is not Go";
    case BoardSize:
        return strNode + strProperty + ": the board is not 19 x 19";
    case Setup:
        return strNode + "setup stones (" + strProperty + ") do not follow from moves";
    case WrongColour:
        return strNode + strProperty + " is not the colour of move " + strMove + ": the schedule gives it to "
               + ColourWords(ColorOfMove(move));
    case BadMove:
        if (strProperty == "B and W")
            return strNode + "a node with both a black and a white move";
        return strNode + strProperty + " is not one point of a 19 x 19 board or a pass";
    case BadEntry:
        return strNode + strProperty + " is not one record entry \"row,column\"";
    case TooManyMoves:
        return strNode + "more moves than the longest record Karvo opens";
    }
    return strNode + "does not fit";
}
