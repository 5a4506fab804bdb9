// Karvo's SGF as sgf2dg draws it. sgf2dg shares no code with Karvo; a named
// node starts a diagram of its own, so its ASCII output holds one board for
// the root and one for every node, each followed by the node's name. A stone
// under a triangle is drawn as a marked white stone: the three colours stay
// apart on the page, and every board is compared point by point with what
// Karvo shows after that entry.
#include "ExchangeFixtures.h"
#include "TempFolder.h"

#include "exchange/BoardCells.h"
#include "exchange/SgfWriter.h"
#include "model/TurnSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// One board of sgf2dg's ASCII output: 'X' black, 'O' white, '@' a white stone
// under a mark, '#' a black one, '.' empty; and the names printed below it.
struct Drawing
{
    std::string cells;
    std::string name;
};

// The board lines alternate with spacer lines; point (r, c) of a board line is
// its character 1 + 4c, where the frame and star points draw an empty point.
std::vector<Drawing> ReadDrawings(std::istream& in)
{
    std::vector<Drawing> drawings;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Diagram ", 0) != 0)
            continue;
        Drawing d;
        for (int r = 0; r < kBoardSide; ++r) {
            const std::size_t at = i + 1 + 2 * static_cast<std::size_t>(r);
            const std::string& row = at < lines.size() ? lines[at] : std::string();
            for (int c = 0; c < kBoardSide; ++c) {
                const std::size_t x = 1 + 4 * static_cast<std::size_t>(c);
                const char ch = x < row.size() ? row[x] : ' ';
                d.cells += std::string_view("XO@#").find(ch) != std::string_view::npos ? ch : '.';
            }
        }
        for (i += 2 * kBoardSide; i + 1 < lines.size() && lines[i + 1].rfind("Diagram ", 0) != 0; ++i) {
            std::istringstream words(lines[i + 1]);
            for (std::string w; words >> w;)
                d.name += (d.name.empty() ? "" : " ") + w;
        }
        drawings.push_back(std::move(d));
    }
    return drawings;
}

char Drawn(StoneColor c)
{
    return c == Stone::Black ? 'X' : c == Stone::White ? 'O' : c == Stone::Third ? '@' : '.';
}

bool TwoColourDiffers(StoneColor a, StoneColor b)
{
    const auto two = [](StoneColor c) { return c == Stone::Third ? Stone::White : c; };
    return two(a) != two(b);
}

// Runs sgf2dg on Karvo's SGF of moves; its warnings go to *pWarnings.
std::vector<Drawing> Sgf2DgDrawings(const std::vector<BoardPoint>& moves, std::string* pWarnings)
{
    const std::string strSgf2Dg = KARVO_SGF2DG;
    CTempFolder dir("karvo-sgf2dg");
    const fs::path sgf = dir.Path() / "game.sgf", out = dir.Path() / "game.ascii", err = dir.Path() / "warnings";
    std::ofstream(sgf) << SgfText(moves, "1.0.0.1");
    const std::string strRun = "'" + strSgf2Dg + "' -converter ASCII -i '" + sgf.string() + "' -o STDOUT > '"
                               + out.string() + "' 2> '" + err.string() + "'";
    if (std::system(strRun.c_str()) != 0)
        return {};
    std::ifstream warnings(err);
    *pWarnings = {std::istreambuf_iterator<char>(warnings), {}};
    std::ifstream in(out);
    return ReadDrawings(in);
}

// Every entry plays a point that already shows its colour to a reader of two
// colours when there is one (black on black, white or the third colour on
// either), so points are played again and again and only the triangles move.
std::vector<BoardPoint> ReplaysOfTheSameColour(int nEntries)
{
    std::vector<BoardPoint> moves;
    CRecordWalk walk;
    int nFresh = 0;
    for (int n = 1; n <= nEntries; ++n) {
        const StoneColor c = ColorValueOfMove(n);
        BoardPoint p{nFresh / kBoardSide + 1, nFresh % kBoardSide + 1};
        for (int i = n % kBoardPoints, k = 0; k < kBoardPoints; ++k, i = (i + 1) % kBoardPoints) {
            const StoneColor there = walk.Cells()[static_cast<std::size_t>(i)];
            if (there != Stone::Empty && !TwoColourDiffers(there, c)) {
                p = BoardPointAt(i);
                break;
            }
        }
        if (BoardIndex(p) == nFresh)
            ++nFresh;
        moves.push_back(p);
        walk.Apply(p);
    }
    return moves;
}

std::vector<BoardPoint> WithEntriesOffTheBoard(std::vector<BoardPoint> moves)
{
    const BoardPoint off[] = {{0, 0}, {0, 7}, {20, 20}, {-3, 5}, {22, 1}, {INT32_MIN, INT32_MAX}};
    for (std::size_t i = 0; i < std::size(off); ++i)
        moves[5 + 11 * i] = off[i];
    return moves;
}

struct ReaderCase
{
    const char* what;
    std::vector<BoardPoint> moves;
    int minReplays;   // entries on a point already taken, at least
};

// sgf2dg draws every node of these as Karvo shows it: long games with passes,
// null moves and both names of the third colour, entries off the board, and
// points played again where a reader of two colours sees no change of colour.
TEST(Sgf2DgReadsKarvoSgf, DrawsThePositionOfEveryEntry)
{
    ASSERT_TRUE(fs::exists(KARVO_SGF2DG)) << "sgf2dg is needed (scripts/ensure-deps test installs it)";
    const ReaderCase cases[] = {
        {"a long game", LongGame(150), 0},
        {"entries off the board", WithEntriesOffTheBoard(LongGame(84)), 0},
        {"points played again by the same colour", ReplaysOfTheSameColour(140), 60},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string strWarnings;
        const std::vector<Drawing> drawings = Sgf2DgDrawings(c.moves, &strWarnings);
        ASSERT_EQ(drawings.size(), c.moves.size() + 1) << strWarnings;
        EXPECT_EQ(strWarnings.find("can't"), std::string::npos) << strWarnings;

        CRecordWalk walk;
        int nThirdSeen = 0, nReplays = 0;
        for (std::size_t n = 0; n <= c.moves.size(); ++n) {
            if (n > 0) {
                const BoardPoint p = c.moves[n - 1];
                nReplays += IsOnBoard(p) && walk.Cells()[static_cast<std::size_t>(BoardIndex(p))] != Stone::Empty;
                walk.Apply(p);
            }
            std::string expected;
            for (const StoneColor s : walk.Cells())
                expected += Drawn(s);
            nThirdSeen += expected.find('@') != std::string::npos;
            ASSERT_EQ(drawings[n].cells, expected) << "after entry " << n;
            const std::string name = n == 0 ? "" : std::string(ColorOfMove(static_cast<std::int64_t>(n)).name) + std::to_string(n);
            ASSERT_EQ(drawings[n].name, name) << "after entry " << n;
        }
        EXPECT_GT(nThirdSeen, 0);
        EXPECT_GE(nReplays, c.minReplays);
    }
}

// A stone of the other colour on an occupied point is the one thing sgf2dg
// does not follow: FF[4] lets a setup stone replace what stands, sgf2dg keeps
// the old stone and says so. It still reads the whole file, and every point no
// such entry reached is drawn as Karvo shows it.
TEST(Sgf2DgReadsKarvoSgf, KeepsTheOldStoneWhereAnotherColourReplacesIt)
{
    ASSERT_TRUE(fs::exists(KARVO_SGF2DG)) << "sgf2dg is needed (scripts/ensure-deps test installs it)";
    std::mt19937 rng(23);
    const std::vector<BoardPoint> moves = RandomRecord(rng, 1500);
    std::string strWarnings;
    const std::vector<Drawing> drawings = Sgf2DgDrawings(moves, &strWarnings);
    ASSERT_EQ(drawings.size(), moves.size() + 1) << strWarnings;
    EXPECT_NE(strWarnings.find("can't 'put' a stone on top of a stone"), std::string::npos);

    CRecordWalk walk;
    std::set<int> replaced;   // points a stone of the other colour has taken
    std::size_t nDiffering = 0;
    for (std::size_t n = 0; n <= moves.size(); ++n) {
        if (n > 0) {
            const BoardPoint p = moves[n - 1];
            const StoneColor before = IsOnBoard(p) ? walk.Cells()[static_cast<std::size_t>(BoardIndex(p))] : Stone::Empty;
            const int i = walk.Apply(p);
            if (i >= 0 && before != Stone::Empty && TwoColourDiffers(before, walk.Cells()[static_cast<std::size_t>(i)]))
                replaced.insert(i);
        }
        for (int i = 0; i < kBoardPoints; ++i) {
            const char drawn = drawings[n].cells[static_cast<std::size_t>(i)];
            if (drawn == Drawn(walk.Cells()[static_cast<std::size_t>(i)]))
                continue;
            ++nDiffering;
            ASSERT_TRUE(replaced.count(i)) << "point " << i << " after entry " << n;
        }
    }
    EXPECT_GT(nDiffering, 0u);
}

} // namespace
