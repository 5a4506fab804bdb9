#include "ExchangeFixtures.h"

#include "exchange/BoardCells.h"
#include "exchange/SgfWriter.h"

#include "model/KarvoDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The values of one property of a node, in order.
std::vector<std::string> Values(const std::string& node, const std::string& ident)
{
    // A property's values follow its identifier, which no other letter precedes.
    const std::regex re("(^|[^A-Z])" + ident + "((\\[[^\\]]*\\])+)");
    std::smatch m;
    if (!std::regex_search(node, m, re))
        return {};
    std::vector<std::string> values;
    const std::string all = m[2];
    const std::regex one("\\[([^\\]]*)\\]");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), one); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

TEST(SgfWriter, RootThenOneNodePerEntry)
{
    const std::vector<BoardPoint> moves{{4, 16}, PassPoint, {0, -3}, {16, 4}};
    EXPECT_EQ(SgfText(moves, "1.0.0.1"),
              "(;FF[4]GM[1]SZ[19]CA[UTF-8]AP[Karvo:1.0.0.1]\n"
              ";N[黑1]AB[pd]KRV[4,16]\n"
              ";N[白2]KRV[21,21]\n"
              ";N[黑3]KRV[0,-3]\n"
              ";N[白4]AW[dp]KRV[16,4]\n"
              ")\n");
    EXPECT_EQ(SgfText({}, "x]y\\"), "(;FF[4]GM[1]SZ[19]CA[UTF-8]AP[Karvo:x\\]y\\\\]\n)\n");
}

// Null moves bring the schedule to move 61; then a cycle of eight stones.
TEST(SgfWriter, TheThirdColourIsAWhiteStoneMarkedInEveryNode)
{
    std::vector<BoardPoint> moves(60, PassPoint);
    for (int k = 0; k < 8; ++k)
        moves.push_back({1, 1 + k});
    moves.push_back({1, 3});   // move 69, black, over move 63's third colour
    moves.push_back({1, 4});   // move 70, white, over move 64's black
    moves.push_back({1, 7});   // move 71, the third colour (花) over move 67's (华)
    moves.push_back({1, 6});   // move 72, black over black
    moves.push_back({1, 8});   // move 73, white over white
    moves.push_back({1, 2});   // move 74, black over white
    moves.push_back(PassPoint);   // move 75, the third colour's pass
    const auto lines = Lines(SgfText(moves, "v"));
    ASSERT_EQ(lines.size(), 1 + moves.size() + 1);
    const auto node = [&](int n) { return lines[static_cast<std::size_t>(n)]; };

    EXPECT_EQ(node(61), ";N[黑61]AB[aa]KRV[1,1]");
    EXPECT_EQ(node(63), ";N[花63]AW[ca]TR[ca]KRV[1,3]");
    EXPECT_EQ(node(64), ";N[黑64]AB[da]TR[ca]KRV[1,4]");
    EXPECT_EQ(node(67), ";N[华67]AW[ga]TR[ca][ga]KRV[1,7]");
    EXPECT_EQ(node(68), ";N[白68]AW[ha]TR[ca][ga]KRV[1,8]");
    EXPECT_EQ(node(69), ";N[黑69]AB[ca]TR[ga]KRV[1,3]");
    EXPECT_EQ(node(70), ";N[白70]AW[da]TR[ga]KRV[1,4]");
    // Third over third and same over same change nothing a reader of two colours sees.
    EXPECT_EQ(node(71), ";N[花71]TR[ga]KRV[1,7]");
    EXPECT_EQ(node(72), ";N[黑72]TR[ga]KRV[1,6]");
    EXPECT_EQ(node(73), ";N[白73]TR[ga]KRV[1,8]");
    EXPECT_EQ(node(74), ";N[黑74]AB[ba]TR[ga]KRV[1,2]");
    EXPECT_EQ(node(75), ";N[华75]TR[ga]KRV[21,21]");
}

// What a reader of two colours sees at each node, applying the setup
// properties of the nodes so far, and the triangles of the node itself, equals
// the board replay shows after stepping to that entry.
TEST(SgfWriter, EveryNodeShowsThePositionOfItsEntry)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 20; ++round) {
        const auto moves = round == 0 ? LongGame() : RandomRecord(rng, 150);
        const auto lines = Lines(SgfText(moves, "v"));
        ASSERT_EQ(lines.size(), moves.size() + 2);

        CKarvoDoc doc;
        doc.OnNewDocument();
        doc.LoadRecord(moves);
        std::map<std::string, char> seen;   // point text -> 'B' or 'W'
        for (std::size_t n = 1; n <= moves.size(); ++n) {
            doc.StepForward();
            const std::string& text = lines[n];
            for (const auto& v : Values(text, "AB"))
                seen[v] = 'B';
            for (const auto& v : Values(text, "AW"))
                seen[v] = 'W';
            EXPECT_TRUE(Values(text, "AE").empty());
            const auto marked = Values(text, "TR");
            for (int i = 0; i < kBoardPoints; ++i) {
                const BoardPoint p = BoardPointAt(i);
                const std::string pt{static_cast<char>('a' + p.col - 1), static_cast<char>('a' + p.row - 1)};
                const StoneColor c = doc.CellAt(p);
                const auto it = seen.find(pt);
                const char shown = it == seen.end() ? '.' : it->second;
                const bool bMarked = std::find(marked.begin(), marked.end(), pt) != marked.end();
                ASSERT_EQ(shown, c == Stone::Empty ? '.' : c == Stone::Black ? 'B' : 'W') << "node " << n << " " << pt;
                ASSERT_EQ(bMarked, c == Stone::Third) << "node " << n << " " << pt;
            }
        }
    }
}

} // namespace
