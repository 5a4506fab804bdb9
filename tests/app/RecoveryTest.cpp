// The journal through the program's own paths: kept while a game is unsaved,
// gone when it is saved, replaced or given up, offered back after an end
// without a close.
#include "AppTestSupport.h"

#include "framework/core/Archive.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/qt/StandardCommands.h"
#include "resources/StringTable.h"
#include "framework/core/StandardTexts.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

const std::string kQuestion(LoadString(Str::RecoverGame));

// The question as it names the game's file, or the untitled name.
std::string QuestionFor(const std::string& name)
{
    return kQuestion + "\n\n" + name;
}

class Recovery : public AppTest
{
protected:
    CKarvoDoc& Doc() { return app->GetDocument(); }
    void Flush() { app->GetJournal()->Writer().Flush(); }
    // Journals in the folder, as the names end.
    std::vector<std::string> Journals() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(JournalFolder(), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    int CountEnding(const std::string& suffix) const
    {
        const auto names = Journals();
        return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const std::string& n) {
            return n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
        }));
    }
    // A plain start, past the offers.
    void StartPlain()
    {
        ASSERT_TRUE(Start({}));
        QCoreApplication::processEvents();
    }
    void Play(std::initializer_list<BoardPoint> points)
    {
        for (BoardPoint p : points)
            Doc().PlayStone(p.row, p.col);
        Flush();
    }
    // The program ends without its window closing: a signal, or a kill.
    void EndWithoutClosing() { app.reset(); }
};

TEST_F(Recovery, AnUnsavedGameComesBackWithItsFile)
{
    const std::string game = Record("game.krv", 3);
    ASSERT_TRUE(Start({QString::fromStdString(game)}));
    EXPECT_EQ(CountEnding(".krvj"), 0);   // opened, not changed: nothing to keep
    Play({{10, 10}, {11, 11}});
    EXPECT_EQ(CountEnding(".krvj"), 1);
    EndWithoutClosing();
    EXPECT_EQ(CountEnding(".krvj"), 1);

    ui.yesNoAnswers = {PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(ui.questions, std::vector<std::string>{QuestionFor(game)});
    EXPECT_EQ(Doc().MoveCount(), 5);
    EXPECT_EQ(Doc().CurrentMove(), 5);   // played to its end
    EXPECT_EQ(Doc().CellAt({11, 11}), Stone::Black);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), game);
    EXPECT_EQ(Doc().GetTitle(), "game.krv");
    EXPECT_TRUE(Frame()->IsCommandEnabled(StdCmd::FileSave));
    // Still journalled, by this program now: another start finds nothing to offer.
    EXPECT_EQ(CountEnding(".krvj"), 1);
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(JournalFolder()).empty());

    // Save writes the file it came from, and the journal goes.
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));
    Flush();
    EXPECT_EQ(ReadBytes(game).size(), 2u + 5 * 8);
    EXPECT_EQ(ReadBytes(game)[0], 5);
    EXPECT_EQ(CountEnding(".krvj"), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Recovery, AnUntitledGameComesBackUntitledAndNoDiscardsIt)
{
    StartPlain();
    Play({{4, 4}});
    Doc().PlayPass();
    Flush();
    EndWithoutClosing();

    ui.yesNoAnswers = {PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(ui.questions, std::vector<std::string>{QuestionFor("无标题")});
    EXPECT_EQ(Doc().MoveCount(), 2);
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_EQ(Doc().GetTitle(), "无标题");
    EXPECT_TRUE(Doc().IsModified());
    EndWithoutClosing();

    ui.questions.clear();
    ui.yesNoAnswers = {PromptAnswer::No};
    StartPlain();
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Doc().MoveCount(), 0);   // the start as it always is
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Journals().empty());
}

TEST_F(Recovery, TwoGamesGiveTwoOffersNewestFirstAndNoAnswerKeepsThem)
{
    for (BoardPoint p : {BoardPoint{3, 3}, BoardPoint{5, 5}}) {
        StartPlain();
        Play({p});
        EndWithoutClosing();
    }
    ui.questions.clear();   // the second start was offered the first game, and left it
    ui.yesNoAnswers = {PromptAnswer::Cancel};   // the box closed without an answer
    StartPlain();
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Doc().MoveCount(), 0);
    EndWithoutClosing();
    EXPECT_EQ(CountEnding(".krvj"), 2);

    ui.questions.clear();
    ui.yesNoAnswers = {PromptAnswer::No, PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(ui.questions.size(), 2u);
    ASSERT_EQ(Doc().MoveCount(), 1);
    EXPECT_EQ(Doc().Moves()[0], (BoardPoint{3, 3}));   // the older one, offered second
}

TEST_F(Recovery, SavedReplacedClosedOrGivenUpLeavesNoJournal)
{
    ui.saveChoices = {folder / "saved.krv"};
    StartPlain();
    Play({{4, 4}});
    ASSERT_EQ(CountEnding(".krvj"), 1);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));   // Save As: the first save
    Flush();
    EXPECT_EQ(CountEnding(".krvj"), 0);

    Play({{5, 5}});
    ASSERT_EQ(CountEnding(".krvj"), 1);
    ui.answers = {PromptAnswer::No};
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileNew));   // given up for a new game
    Flush();
    EXPECT_EQ(CountEnding(".krvj"), 0);

    Play({{6, 6}});
    ui.answers = {PromptAnswer::Cancel};   // New stopped: the game stays, and so does its journal
    Frame()->RouteCommand(StdCmd::FileNew);
    Flush();
    EXPECT_EQ(Doc().MoveCount(), 1);
    EXPECT_EQ(CountEnding(".krvj"), 1);

    ui.answers = {PromptAnswer::No};
    Frame()->close();   // the window closed, the game given up
    EndWithoutClosing();
    EXPECT_TRUE(Journals().empty());

    // A session's end where the prompt was answered No: gone as well.
    StartPlain();
    Play({{7, 7}});
    ui.answers = {PromptAnswer::No};
    EXPECT_TRUE(app->GetDocManager().SaveModified());
    EndWithoutClosing();
    EXPECT_TRUE(Journals().empty());
}

TEST_F(Recovery, AnUnreadableJournalIsSetAsideWithoutAWord)
{
    ASSERT_TRUE(std::filesystem::create_directories(JournalFolder()));
    ::chmod(JournalFolder().c_str(), 0700);
    WriteBytes(JournalFolder() + "/00000000000000aa.krvj", {1, 2, 3});
    // A whole journal whose body is not whole entries.
    WriteBytes(JournalFolder() + "/00000000000000bb.krvj", JournalBytesOf({"", "无标题", std::nullopt, Bytes(12)}));

    StartPlain();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(CountEnding(".unreadable"), 2);
    EXPECT_EQ(CountEnding(".krvj"), 0);
}

// A copy left by an earlier version, rewritten whole after each move: offered,
// and back with its moves; with no identity of its file to check, untitled.
TEST_F(Recovery, ACopyOfTheEarlierFormIsOfferedAndComesBackUntitled)
{
    const std::string game = Record("game.krv", 2);
    Bytes bytes = ReadBytes(game);
    bytes.insert(bytes.end(), game.begin(), game.end());
    bytes.insert(bytes.end(), {'g', 'a', 'm', 'e', '.', 'k', 'r', 'v'});
    Bytes footer(24);
    EncodeLE32(static_cast<std::uint32_t>(game.size()), footer.data());
    EncodeLE32(8, footer.data() + 4);
    EncodeLE32(2 + 2 * 8, footer.data() + 8);
    std::memcpy(footer.data() + 16, "KRVJRNL1", 8);
    bytes.insert(bytes.end(), footer.begin(), footer.end());
    ASSERT_TRUE(std::filesystem::create_directories(JournalFolder()));
    ::chmod(JournalFolder().c_str(), 0700);
    WriteBytes(JournalFolder() + "/00000000000000cc.krvj", bytes);

    ui.yesNoAnswers = {PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(ui.questions, std::vector<std::string>{QuestionFor(game)});
    EXPECT_EQ(Doc().MoveCount(), 2);
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_TRUE(Doc().IsModified());
    // Kept from now on in the present form.
    Flush();
    const auto content = DecodeJournal(ReadBytes(app->GetJournal()->Writer().JournalPath()));
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->bWholeDocument);
    EXPECT_EQ(content->body.size(), 2u * 8);
}

// Another program wrote the game's file after the kill, or took it away: the
// moves come back as a new game, so that Save asks for a name and the file
// keeps what it holds. The question still names it.
TEST_F(Recovery, AGameWhoseFileChangedSinceComesBackUntitled)
{
    const struct
    {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"30 moves written there", [this](const std::string&) { Record("game.krv", 30); }},
        {"the same bytes put there anew", [](const std::string& path) {
             const Bytes bytes = ReadBytes(path);
             std::filesystem::remove(path);
             WriteBytes(path, bytes);
         }},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string game = Record("game.krv", 2);
        ASSERT_TRUE(Start({QString::fromStdString(game)}));
        Play({{10, 10}});
        EndWithoutClosing();
        c.change(game);
        const Bytes changed = std::filesystem::exists(game) ? ReadBytes(game) : Bytes{};

        ui.questions.clear();
        ui.yesNoAnswers = {PromptAnswer::Yes};
        StartPlain();
        EXPECT_EQ(ui.questions, std::vector<std::string>{QuestionFor(game)});
        ASSERT_EQ(Doc().MoveCount(), 3);
        EXPECT_EQ(Doc().Moves()[2], (BoardPoint{10, 10}));
        EXPECT_TRUE(Doc().GetPathName().empty());
        EXPECT_EQ(Doc().GetTitle(), "无标题");
        EXPECT_TRUE(Doc().IsModified());

        ui.saveChoices = {folder / "mine.krv"};
        EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));   // asks for a name
        EXPECT_TRUE(ui.saveChoices.empty());
        EXPECT_EQ(ReadBytes(folder / "mine.krv").size(), 2u + 3 * 8);
        if (!changed.empty()) {
            EXPECT_EQ(ReadBytes(game), changed);
        } else {
            EXPECT_FALSE(std::filesystem::exists(game));
        }
        Flush();
        EXPECT_EQ(CountEnding(".krvj"), 0);
        EndWithoutClosing();
        std::filesystem::remove(folder / "mine.krv");
    }
}

// A stone on the longest record a file may claim: kept, offered and saved, and
// the saved game opens again.
TEST_F(Recovery, AGamePastTheRecordBoundIsKeptOfferedAndOpensAgain)
{
    const std::uint32_t n = CKarvoDoc::kMaxRecordEntries;
    Bytes bytes{0xFF, 0xFF, 0, 0, 0, 0};
    EncodeLE32(n, bytes.data() + 2);
    for (std::uint32_t i = 0; i < n; ++i)
        for (std::uint32_t v : {21U, 21U})
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(v), 0, 0, 0});
    const std::string game = folder / "long.krv";
    WriteBytes(game, bytes);
    ASSERT_TRUE(Start({QString::fromStdString(game)}));
    ASSERT_EQ(Doc().MoveCount(), std::int32_t(n));
    Doc().PlayPass();
    Flush();
    EndWithoutClosing();

    ui.yesNoAnswers = {PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(ui.questions, std::vector<std::string>{QuestionFor(game)});
    ASSERT_EQ(Doc().MoveCount(), std::int32_t(n) + 1);
    EXPECT_EQ(Doc().GetPathName(), game);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));
    EndWithoutClosing();
    ASSERT_TRUE(Start({QString::fromStdString(game)}));
    EXPECT_EQ(Doc().MoveCount(), std::int32_t(n) + 1);
    EXPECT_TRUE(ui.messages.empty());
}

// A state folder others may write to (as after su, or a shared one): a copy
// left there is not offered, and none is kept.
TEST_F(Recovery, AStateFolderOthersMayWriteIsNotUsed)
{
    const std::string game = Record("game.krv", 2);
    ASSERT_TRUE(Start({QString::fromStdString(game)}));
    Play({{10, 10}});
    EndWithoutClosing();
    ASSERT_EQ(CountEnding(".krvj"), 1);
    ::chmod(stateHome.path.c_str(), 0777);

    StartPlain();
    EXPECT_TRUE(ui.questions.empty());
    Play({{4, 4}});
    EXPECT_EQ(Doc().MoveCount(), 1);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(CountEnding(".krvj"), 1);   // the one left before, untouched
    EXPECT_EQ(ReadBytes(game).size(), 2u + 2 * 8);
    EndWithoutClosing();
    ::chmod(stateHome.path.c_str(), 0700);
}

TEST_F(Recovery, OnlyAPlainStartOffers)
{
    StartPlain();
    Play({{4, 4}});
    EndWithoutClosing();
    const std::string game = Record("game.krv", 2);
    const QString strGame = QString::fromStdString(game);
    const QStringList starts[] = {
        {strGame},
        {QStringLiteral("-pt"), strGame, QString::fromStdString(folder / "out.pdf"), QStringLiteral("d"), QStringLiteral("p")},
        {QStringLiteral("-Unregister")},
        {QStringLiteral("-dde")},
    };
    for (const QStringList& args : starts) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        Start(args);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ui.questions.empty());
        EndWithoutClosing();
        EXPECT_EQ(CountEnding(".krvj"), 1);
    }
}

// Writes fail with a full disk while bFull is set.
struct FullDiskCalls : CFileCalls
{
    std::atomic<bool> bFull{true};
    ssize_t Write(int fd, const void* b, size_t n) override
    {
        if (bFull) {
            errno = ENOSPC;
            return -1;
        }
        return CFileCalls::Write(fd, b, n);
    }
};

TEST_F(Recovery, AFullDiskLeavesPlayAsItIs)
{
    FullDiskCalls calls;
    pJournalCalls = &calls;
    StartPlain();
    Play({{4, 4}, {5, 5}});
    EXPECT_EQ(Doc().MoveCount(), 2);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_GE(app->GetJournal()->Writer().FailedWrites(), 1u);
    EXPECT_EQ(CountEnding(".krvj"), 0);
    calls.bFull = false;
    Play({{6, 6}});   // the next change tries again
    EXPECT_EQ(CountEnding(".krvj"), 1);
    EndWithoutClosing();
    pJournalCalls = nullptr;
    ui.yesNoAnswers = {PromptAnswer::Yes};
    StartPlain();
    EXPECT_EQ(Doc().MoveCount(), 3);
}

} // namespace
