// Karvo's SGF as GNU Go reads it. GNU Go shares no code with Karvo, knows no
// third colour and applies the setup properties of each node itself; what it
// lists at the end of each prefix of the game is the position Karvo shows
// after that entry, the third colour among the white stones. GNU Go refuses a
// setup stone on an occupied point, so the game plays each point once; sgf2dg
// reads the games that play points again.
#include "ExchangeFixtures.h"
#include "TempFolder.h"

#include "exchange/BoardCells.h"
#include "exchange/SgfWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// GTP's name of a point: columns A..T without I, rows 19 at the top.
std::string Vertex(BoardPoint p)
{
    static constexpr char kColumns[] = "ABCDEFGHJKLMNOPQRST";
    return kColumns[p.col - 1] + std::to_string(20 - p.row);
}

std::set<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::set<std::string> words;
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

TEST(GnuGoReadsKarvoSgf, SeesThePositionOfEveryEntry)
{
    const std::string strGnuGo = KARVO_GNUGO;
    ASSERT_TRUE(fs::exists(strGnuGo)) << "GNU Go is needed (scripts/ensure-deps test installs it)";
    CTempFolder dir("karvo-gnugo");
    ASSERT_FALSE(dir.Path().empty());

    // Every prefix of the game as a file of its own, all asked of one GNU Go.
    const std::vector<BoardPoint> moves = LongGame(84);
    std::ofstream commands(dir.Path() / "commands.gtp");
    for (std::size_t n = 0; n <= moves.size(); ++n) {
        const fs::path file = dir.Path() / ("game-" + std::to_string(n) + ".sgf");
        std::ofstream(file) << SgfText({moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(n)}, "1.0.0.1");
        commands << "loadsgf " << file.string() << "\nlist_stones black\nlist_stones white\n";
    }
    commands << "quit\n";
    commands.close();

    const fs::path out = dir.Path() / "answers.gtp";
    const std::string strRun = "'" + strGnuGo + "' --mode gtp < '" + (dir.Path() / "commands.gtp").string() + "' > '"
                               + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(strRun.c_str()), 0);

    // Answers are "= text" and a blank line; three for every prefix.
    std::ifstream in(out);
    std::vector<std::string> answers;
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        ASSERT_EQ(line[0], '=') << line;
        answers.push_back(line.substr(1));
    }
    ASSERT_EQ(answers.size(), 3 * (moves.size() + 1) + 1);

    CRecordWalk walk;
    for (std::size_t n = 0; n <= moves.size(); ++n) {
        if (n > 0)
            walk.Apply(moves[n - 1]);
        std::set<std::string> black, white;
        for (int i = 0; i < kBoardPoints; ++i) {
            const StoneColor c = walk.Cells()[static_cast<std::size_t>(i)];
            if (c != Stone::Empty)
                (c == Stone::Black ? black : white).insert(Vertex(BoardPointAt(i)));
        }
        EXPECT_EQ(Words(answers[3 * n + 1]), black) << "after entry " << n;
        EXPECT_EQ(Words(answers[3 * n + 2]), white) << "after entry " << n;
    }
    // The fixture is what it claims: stones of both third-colour moves (63 is
    // 花's, 67 华's) and passes among the moves.
    EXPECT_TRUE(IsOnBoard(moves[62]) && IsOnBoard(moves[66]));
    EXPECT_NE(std::find(moves.begin() + 60, moves.end(), PassPoint), moves.end());
}

} // namespace
