#include "exchange/SgfReader.h"

#include "model/KarvoDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint32_t kMax = CKarvoDoc::kMaxRecordEntries;

CSgfGame Read(const std::string& text, std::uint32_t nMax = kMax)
{
    return ReadSgf(text.data(), text.size(), nMax);
}

// Another program's games: their main line's moves and passes, when every
// colour is the one the schedule gives.
TEST(SgfReader, ReadsAnotherProgramsMainLine)
{
    struct Case { const char* text; std::vector<BoardPoint> moves; };
    const Case cases[] = {
        {"(;FF[4]GM[1]SZ[19]KM[6.5]PB[a]PW[b];B[pd];W[dp])", {{4, 16}, {16, 4}}},
        // Passes, empty or as "tt"; nodes without a move give nothing.
        {"(;SZ[19];B[];C[a comment\\] with a bracket];W[tt];B[aa])", {PassPoint, PassPoint, {1, 1}}},
        // Only the first variation of each branch.
        {"(;GM[1];B[aa](;W[bb](;B[cc])(;B[dd]))(;W[ee]))", {{1, 1}, {2, 2}, {3, 3}}},
        // Older forms: lower-case letters in names, spaces between values, text before the tree.
        {"junk (;GaMe[1]SiZe[19:19] ; Black [ss]\n;White[ab])", {{19, 19}, {2, 1}}},
        // A move in the root counts too; what follows the main line is not read.
        {"(;B[ab];W[ba]) (;GM[7] this is not read", {{2, 1}, {1, 2}}},
        {"(;FF[4])", {}},
    };
    for (const Case& c : cases) {
        const CSgfGame game = Read(c.text);
        EXPECT_FALSE(game.refusal) << c.text << ": " << game.refusal->Describe();
        EXPECT_EQ(game.moves, c.moves) << c.text;
    }
}

TEST(SgfReader, ReadsKarvosEntriesExactly)
{
    const CSgfGame game = Read("(;AP[Karvo:1];N[x]AB[aa]TR[aa]KRV[-2147483648,2147483647];KRV[0,0];B[cc];KRV[21,21])");
    ASSERT_FALSE(game.refusal) << game.refusal->Describe();
    EXPECT_EQ(game.moves, (std::vector<BoardPoint>{{INT32_MIN, INT32_MAX}, {0, 0}, {3, 3}, PassPoint}));
}

// Moves 1..62 alternate so that move 63 is the third colour's.
std::string Moves62Then(const std::string& tail)
{
    std::string text = "(;GM[1]";
    for (int n = 1; n <= 62; ++n)
        text += n % 2 == 1 ? ";B[]" : ";W[]";
    return text + tail + ")";
}

TEST(SgfReader, RefusesWhatDoesNotFitNamingTheFirstSuchNode)
{
    struct Case { std::string text; CSgfRefusal::Kind kind; std::int64_t node; std::string message; };
    const Case cases[] = {
        {"(;SZ[13];B[aa])", CSgfRefusal::BoardSize, 0, "node 0: SZ[13]: the board is not 19 x 19"},
        {"(;B[aa];SZ[19:9])", CSgfRefusal::BoardSize, 1, "node 1: SZ[19:9]: the board is not 19 x 19"},
        {"(;GM[2])", CSgfRefusal::NotGo, 0, "node 0: GM[2]: the game is not Go"},
        {"(;AB[dd][pp];W[aa])", CSgfRefusal::Setup, 0, "node 0: setup stones (AB) do not follow from moves"},
        {"(;B[aa];C[x]AE[aa])", CSgfRefusal::Setup, 1, "node 1: setup stones (AE) do not follow from moves"},
        {"(;W[aa])", CSgfRefusal::WrongColour, 0,
         "node 0: W[aa] is not the colour of move 1: the schedule gives it to black (黑)"},
        {"(;;B[aa];B[bb])", CSgfRefusal::WrongColour, 2,
         "node 2: B[bb] is not the colour of move 2: the schedule gives it to white (白)"},
        {Moves62Then(";B[aa]"), CSgfRefusal::WrongColour, 63,
         "node 63: B[aa] is not the colour of move 63: the schedule gives it to the third colour (花)"},
        {"(;B[aa]W[bb])", CSgfRefusal::BadMove, 0, "node 0: a node with both a black and a white move"},
        {"(;B[zz])", CSgfRefusal::BadMove, 0, "node 0: B[zz] is not one point of a 19 x 19 board or a pass"},
        {"(;B[aa][bb])", CSgfRefusal::BadMove, 0, "node 0: B[aa] is not one point of a 19 x 19 board or a pass"},
        {"(;B[aa]B[bb])", CSgfRefusal::BadMove, 0, "node 0: B[aa] is not one point of a 19 x 19 board or a pass"},
        {"(;KRV[1])", CSgfRefusal::BadEntry, 0, "node 0: KRV[1] is not one record entry \"row,column\""},
        {"(;KRV[1,2147483648])", CSgfRefusal::BadEntry, 0,
         "node 0: KRV[1,2147483648] is not one record entry \"row,column\""},
        {"(;KRV[+1,1])", CSgfRefusal::BadEntry, 0, "node 0: KRV[+1,1] is not one record entry \"row,column\""},
        {"(;KRV[1,1][1,1])", CSgfRefusal::BadEntry, 0, "node 0: KRV[1,1] is not one record entry \"row,column\""},
        {"(;B[aa];W[bb]", CSgfRefusal::EndsEarly, 1, "the file ends inside node 1, before the game does"},
        {"(;B[aa];W[bb", CSgfRefusal::EndsEarly, 1, "the file ends inside node 1, before the game does"},
        {"(", CSgfRefusal::EndsEarly, -1, "the file ends before its first node"},
        {"no tree", CSgfRefusal::NotSgf, -1, "not an SGF file: it holds no game tree"},
        {"(;B[aa] ;W[bb]?)", CSgfRefusal::NotSgf, 1, "not an SGF file: unexpected text at byte 14 (in node 1)"},
        {"(B[aa])", CSgfRefusal::NotSgf, -1, "not an SGF file: unexpected text at byte 1"},
        {"(;B[aa](W[bb]))", CSgfRefusal::NotSgf, 0, "not an SGF file: unexpected text at byte 8 (in node 0)"},
        {"(;B)", CSgfRefusal::NotSgf, 0, "not an SGF file: unexpected text at byte 3 (in node 0)"},
    };
    for (const Case& c : cases) {
        const CSgfGame game = Read(c.text);
        ASSERT_TRUE(game.refusal) << c.text;
        EXPECT_TRUE(game.moves.empty());
        EXPECT_EQ(game.refusal->kind, c.kind) << c.text;
        EXPECT_EQ(game.refusal->node, c.node) << c.text;
        EXPECT_EQ(game.refusal->Describe(), c.message) << c.text;
    }
}

TEST(SgfReader, RefusesMoreMovesThanARecordHolds)
{
    const CSgfGame game = Read("(;B[aa];W[bb];KRV[1,1])", 2);
    ASSERT_TRUE(game.refusal);
    EXPECT_EQ(game.refusal->kind, CSgfRefusal::TooManyMoves);
    EXPECT_EQ(game.refusal->node, 2);
    EXPECT_FALSE(Read("(;B[aa];W[bb])", 2).refusal);
}

// A hostile file: what the reader keeps stays short, whatever the file holds,
// and nothing it does depends on how deep the variations nest.
TEST(SgfReader, HostileFilesCostOnlyTheirLength)
{
    const std::string strLong(1 << 20, 'a');
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "(;";
    const CSgfGame nested = Read(deep + "B[aa]" + std::string(200000, ')'));
    ASSERT_FALSE(nested.refusal);
    EXPECT_EQ(nested.moves.size(), 1U);

    const CSgfGame comment = Read("(;C[" + strLong + "];B[aa])");
    EXPECT_FALSE(comment.refusal);
    const CSgfGame longMove = Read("(;B[" + strLong + "])");
    ASSERT_TRUE(longMove.refusal);
    EXPECT_EQ(longMove.refusal->Describe(),
              "node 0: B[" + std::string(40, 'a') + "...] is not one point of a 19 x 19 board or a pass");
    // Control bytes and bytes beyond ASCII never reach the message as they are.
    const CSgfGame odd = Read("(;B[\x1b[2J\xff])");
    ASSERT_TRUE(odd.refusal);
    EXPECT_EQ(odd.refusal->strProperty, "B[?[2J?]");
    std::string values = "(;TR";
    for (int i = 0; i < 100000; ++i)
        values += "[aa]";
    EXPECT_FALSE(Read(values + ";B[aa])").refusal);
}

} // namespace
