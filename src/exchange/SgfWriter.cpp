#include "exchange/SgfWriter.h"

#include "exchange/BoardCells.h"
#include "exchange/SgfFormat.h"

#include "framework/core/Archive.h"
#include "model/TurnSchedule.h"

#include <algorithm>

namespace {

// Collects text and hands it to a stream in large pieces.
class CTextOut
{
public:
    explicit CTextOut(CByteStream& out) : m_out(out) { m_text.reserve(kChunk + 4096); }

    CTextOut& operator<<(std::string_view s)
    {
        m_text += s;
        if (m_text.size() >= kChunk)
            Flush();
        return *this;
    }
    void Flush()
    {
        if (!m_text.empty())
            m_out.Write(m_text.data(), m_text.size());
        m_text.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    CByteStream& m_out;
    std::string m_text;
};

// What a reader of two colours sees on a point: the third colour shows white.
char TwoColourOf(StoneColor c)
{
    return c == Stone::Black ? 'B' : c == Stone::Empty ? 'E' : 'W';
}

// A text value with the two characters SGF escapes.
std::string Escaped(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        if (c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

void WriteSgf(const std::vector<BoardPoint>& moves, std::string_view strVersion, CByteStream& out)
{
    CTextOut text(out);
    text << "(;FF[4]GM[1]SZ[19]CA[UTF-8]AP[" << Sgf::kApplication << ":" << Escaped(strVersion) << "]\n";

    CRecordWalk walk;
    std::vector<int> thirds;   // the points holding the third colour, in board order
    for (const BoardPoint p : moves) {
        const int index = [&] {
            if (!IsOnBoard(p))
                return walk.Apply(p);
            const StoneColor before = walk.Cells()[static_cast<std::size_t>(BoardIndex(p))];
            const int i = walk.Apply(p);
            const StoneColor after = walk.Cells()[static_cast<std::size_t>(i)];
            const auto at = std::lower_bound(thirds.begin(), thirds.end(), i);
            if (after == Stone::Third && (at == thirds.end() || *at != i))
                thirds.insert(at, i);
            else if (after != Stone::Third && at != thirds.end() && *at == i)
                thirds.erase(at);
            return TwoColourOf(before) == TwoColourOf(after) ? -1 : i;
        }();

        const std::int64_t n = walk.MovesApplied();
        text << ";N[" << ColorOfMove(n).name << std::to_string(n) << "]";
        if (index >= 0)
            text << (TwoColourOf(walk.Cells()[static_cast<std::size_t>(index)]) == 'B' ? "AB[" : "AW[")
                 << Sgf::PointText(p) << "]";
        if (!thirds.empty()) {
            text << "TR";
            for (const int i : thirds)
                text << "[" << Sgf::PointText(BoardPointAt(i)) << "]";
        }
        text << Sgf::kEntryProperty << "[" << Sgf::EntryText(p) << "]\n";
    }
    text << ")\n";
    text.Flush();
}

std::string SgfText(const std::vector<BoardPoint>& moves, std::string_view strVersion)
{
    CMemoryStream stream;
    WriteSgf(moves, strVersion, stream);
    const auto& data = stream.Data();
    return {data.begin(), data.end()};
}
