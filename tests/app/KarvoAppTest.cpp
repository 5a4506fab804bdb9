#include "app/shell/PackagingData.h"
#include "app/shell/ProgramTrust.h"
#include "AppTestSupport.h"

#include "framework/qt/StandardCommands.h"
#include "framework/qtcore/PathText.h"
#include "framework/core/StandardTexts.h"
#include "info/KarvoInfoView.h"
#include "view/KarvoView.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

const std::string kUnregistered(LoadString(AfxStr::Unregistered));

// Nothing is registered for a program that others could replace; the tests'
// own program stands in for Karvo.
bool ProgramIsRegistered()
{
    return IsTrustedProgramPath(QCoreApplication::applicationFilePath(), geteuid());
}

QString DesktopFile(const TempDir& dataHome)
{
    return QString::fromStdString(dataHome / ("applications/" + std::string(Packaging::kAppId) + ".desktop"));
}

TEST_F(AppTest, StartsOnANewGameMaximisedAndPainted)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(Frame()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(Frame()->windowHandle()->isExposed());   // painted before any loop runs
    EXPECT_EQ(app->GetDocument().GetTitle(), "无标题");
    EXPECT_FALSE(app->GetDocument().IsModified());
    const std::vector<CDocumentObserver*>& observers = app->GetDocument().GetObservers();
    for (CDocumentObserver* pView : {static_cast<CDocumentObserver*>(Frame()->GetBoardView()),
                                     static_cast<CDocumentObserver*>(Frame()->GetInfoView())})
        EXPECT_EQ(std::count(observers.begin(), observers.end(), pView), 1);
    EXPECT_TRUE(Frame()->acceptDrops());
    EXPECT_TRUE(ui.messages.empty());
}

// What each form of the command line does, on a fresh start.
TEST_F(AppTest, CommandLineForms)
{
    const std::string game = Record("game.krv", 3);
    const QString strGame = QString::fromStdString(game);
    const QString strPdf = QString::fromStdString(folder / "out.pdf");
    struct Case
    {
        QStringList args;
        bool bRuns;          // InitInstance leaves the event loop to run
        int nExitCode;
        bool bShown;         // the window is on the screen
        int nMoves;          // moves on the board afterwards
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {{}, true, 0, true, 0, {}},
        {{strGame}, true, 0, true, 3, {}},
        {{QStringLiteral("-Embedding")}, true, 0, true, 0, {}},
        {{QStringLiteral("/Automation")}, true, 0, true, 0, {}},
        {{QStringLiteral("--"), strGame}, true, 0, true, 3, {}},
        {{strGame + QStringLiteral(".missing")}, false, 1, false, 0, {"没有找到 " + game + ".missing。"}},
        {{QStringLiteral("-pt"), strGame, strPdf, QStringLiteral("driver"), QStringLiteral("port")},
         false, 0, false, 3, {}},
        {{QStringLiteral("/pt"), strGame + QStringLiteral(".missing"), strPdf}, false, 1, false, 0,
         {"没有找到 " + game + ".missing。"}},
        {{QStringLiteral("-Unregister")}, false, 0, false, 0, {kUnregistered}},
        {{QStringLiteral("/unregserver"), QStringLiteral("-Embedding")}, false, 0, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        ui.messages.clear();
        EXPECT_EQ(Start(c.args), c.bRuns);
        EXPECT_EQ(app->GetExitCode(), c.nExitCode);
        EXPECT_EQ(Frame() && Frame()->isVisible() && !Frame()->testAttribute(Qt::WA_DontShowOnScreen), c.bShown);
        EXPECT_EQ(app->GetDocument().CurrentMove(), c.nMoves);
        EXPECT_EQ(ui.messages, c.messages);
    }
}

TEST_F(AppTest, AnAbsolutePathIsAFileEvenWhereItLooksLikeASwitch)
{
    // "/p" is a known switch word, but a file of that name in the root is not
    // likely; a folder named "p" beside the games gives the same case.
    std::filesystem::create_directories(folder.path / "p");
    const std::string game = Record("p/game.krv", 2);
    ASSERT_EQ(game.front(), '/');
    ASSERT_TRUE(Start({QString::fromStdString(game)}));
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    EXPECT_EQ(app->GetDocument().CurrentMove(), 2);
}

TEST_F(AppTest, PrintToAPdfNameWritesThatFileWithoutShowingTheWindow)
{
    const QString strPdf = QString::fromStdString(folder / "board.pdf");
    bool bEverShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        bEverShown = bEverShown || (Frame() && Frame()->isVisible() && !Frame()->testAttribute(Qt::WA_DontShowOnScreen));
    });
    watch.start(0);
    EXPECT_FALSE(Start({QStringLiteral("-pt"), QString::fromStdString(Record("g.krv", 5)), strPdf}));
    EXPECT_EQ(app->GetExitCode(), 0);
    EXPECT_FALSE(bEverShown);
    const Bytes pdf = ReadBytes(strPdf.toStdString());
    ASSERT_GT(pdf.size(), 1000u);   // the board picture is in it
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    // The printed page came from the board pane as the maximised window lays it out.
    EXPECT_EQ(Frame()->GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    EXPECT_TRUE(ui.messages.empty());
    // The file types are registered before the program ends.
    EXPECT_EQ(QFileInfo::exists(DesktopFile(dataHome)), ProgramIsRegistered());
}

TEST_F(AppTest, FileTypesAreRegisteredAfterTheFirstPaint)
{
    if (!ProgramIsRegistered())
        GTEST_SKIP() << "the test program lies in a folder that others can write to";
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(QFileInfo::exists(DesktopFile(dataHome)));   // not before the window is up
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(DesktopFile(dataHome)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dataHome / ("mime/packages/" + std::string(Packaging::kAppId) + ".xml"))));
}

// The game given on the command line joins the desktop's list of recent files
// once the window's first frame is out, or, where no loop runs, as the program ends.
TEST_F(AppTest, TheDesktopListGetsTheGameAfterTheFirstFrame)
{
    const QString strList = QString::fromStdString(dataHome / "recently-used.xbel");
    const auto listed = [&](const std::string& game) {
        QFile list(strList);
        return list.open(QIODevice::ReadOnly)
               && list.readAll().contains(QUrl::fromLocalFile(QString::fromStdString(game)).toEncoded());
    };
    const std::string opened = Record("opened.krv", 3);
    ASSERT_TRUE(Start({QString::fromStdString(opened)}));
    EXPECT_TRUE(Frame()->windowHandle()->isExposed());
    EXPECT_FALSE(QFileInfo::exists(strList));
    QCoreApplication::processEvents();
    EXPECT_TRUE(listed(opened));

    const std::string printed = Record("printed.krv", 2);
    EXPECT_FALSE(Start({QStringLiteral("-pt"), QString::fromStdString(printed),
                        QString::fromStdString(folder / "board.pdf")}));
    EXPECT_FALSE(listed(printed));
    app->ExitInstance();
    EXPECT_TRUE(listed(printed));
    EXPECT_TRUE(listed(opened));
}

TEST_F(AppTest, UnregisterRemovesTheDesktopFilesAndTheSettingsAndWritesNothingBack)
{
    if (!ProgramIsRegistered())
        GTEST_SKIP() << "the test program lies in a folder that others can write to";
    ASSERT_TRUE(Start({QString::fromStdString(Record("a.krv", 1))}));
    QCoreApplication::processEvents();
    app->ExitInstance();
    ASSERT_TRUE(QFileInfo::exists(DesktopFile(dataHome)));
    ASSERT_TRUE(QFileInfo::exists(Settings().fileName()));

    EXPECT_FALSE(Start({QStringLiteral("-Unregister")}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{kUnregistered});
    app->ExitInstance();
    EXPECT_FALSE(QFileInfo::exists(DesktopFile(dataHome)));
    EXPECT_FALSE(QFileInfo::exists(Settings().fileName()));
}

TEST_F(AppTest, RecentFilesOrderCapMenuAndWhatIsWrittenAtExit)
{
    ASSERT_TRUE(Start({}));
    std::vector<std::string> games;
    for (int i = 0; i < 5; ++i) {
        games.push_back(Record("g" + std::to_string(i) + ".krv", i));
        ASSERT_EQ(app->GetDocManager().OpenDocumentFile(games.back()), OpenResult::Opened);
    }
    const CRecentFileList& list = app->GetProfile().RecentFiles();
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0].toStdString(), games[4]);
    EXPECT_EQ(list[3].toStdString(), games[1]);
    ASSERT_EQ(Frame()->GetRecentFileMenu().size(), 4);
    EXPECT_TRUE(Frame()->GetRecentFileMenu()[0].startsWith(QStringLiteral("&1 ")));
    EXPECT_TRUE(Frame()->GetRecentFileMenu()[0].endsWith(QStringLiteral("g4.krv")));

    // Slot 3 reopens g2, which then heads the list; slots past the list are disabled.
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileMru1 + 2));
    EXPECT_EQ(app->GetDocument().GetPathName(), games[2]);
    EXPECT_EQ(list[0].toStdString(), games[2]);
    EXPECT_FALSE(Frame()->IsCommandEnabled(StdCmd::FileMru1 + 4));

    // An entry whose file has gone leaves the list and the menu.
    std::filesystem::remove(games[3]);
    const int nSlot = static_cast<int>(list.Names().indexOf(QString::fromStdString(games[3])));
    ASSERT_GE(nSlot, 0);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileMru1 + static_cast<unsigned>(nSlot)));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Frame()->GetRecentFileMenu().size(), 3);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"没有找到 " + games[3] + "。"});

    app->ExitInstance();
    Settings().sync();
    EXPECT_EQ(Settings().value("Recent File List/File1").toString().toStdString(), games[2]);
    EXPECT_EQ(Settings().value("Recent File List/File3").toString().toStdString(), games[1]);
    EXPECT_FALSE(Settings().contains("Recent File List/File4"));

    // The next start reads them back.
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(Frame()->GetRecentFileMenu().size(), 3);
}

TEST_F(AppTest, FileCommandsOfTheApplication)
{
    ASSERT_TRUE(Start({}));
    EXPECT_FALSE(Frame()->IsCommandEnabled(StdCmd::FileSave));   // nothing to save yet
    EXPECT_TRUE(Frame()->IsCommandEnabled(StdCmd::FileSaveAs));
    app->GetDocument().PlayStone(4, 4);
    EXPECT_TRUE(Frame()->IsCommandEnabled(StdCmd::FileSave));

    // Save of an untitled game asks for a name, proposing the untitled one.
    const std::string saved = folder / "first";
    ui.saveChoices.push_back(saved);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));
    EXPECT_EQ(ui.proposedNames, std::vector<std::string>{"无标题.krv"});
    EXPECT_EQ(app->GetDocument().GetPathName(), saved + ".krv");
    EXPECT_EQ(ReadBytes(saved + ".krv").size(), 10u);

    // New after a move asks first; Cancel keeps the game.
    app->GetDocument().PlayStone(5, 5);
    ui.answers.push_back(PromptAnswer::Cancel);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileNew));
    EXPECT_EQ(ui.prompts, std::vector<std::string>{"将改动保存到 first.krv？"});
    EXPECT_EQ(app->GetDocument().MoveCount(), 2);

    // Open through the dialog.
    ui.answers.push_back(PromptAnswer::No);
    ui.openChoices.push_back(Record("other.krv", 4));
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileOpen));
    EXPECT_EQ(app->GetDocument().CurrentMove(), 4);
}

TEST_F(AppTest, ClosingWithUnsavedMovesAsksFirst)
{
    ASSERT_TRUE(Start({}));
    app->GetDocument().PlayStone(4, 4);

    ui.answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(Frame()->close());
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(ui.prompts.size(), 1u);

    // Yes, but the save dialog is cancelled: the window stays too.
    ui.answers.push_back(PromptAnswer::Yes);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::AppExit));
    EXPECT_TRUE(Frame()->isVisible());

    ui.answers.push_back(PromptAnswer::Yes);
    ui.saveChoices.push_back(folder / "kept.krv");
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::AppExit));
    EXPECT_FALSE(Frame()->isVisible());
    EXPECT_EQ(ReadBytes(folder / "kept.krv").size(), 10u);
    EXPECT_EQ(ui.prompts.size(), 3u);
}

TEST_F(AppTest, ClosingAnUnchangedGameAsksNothing)
{
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(Frame()->close());
    EXPECT_TRUE(ui.prompts.empty());
}

// Sends a drop of urls onto the frame, as a file manager would, offering
// actions; the action the drop was accepted with goes to *pAction.
bool Drop(QWidget* pTarget, const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction,
          Qt::DropAction* pAction = nullptr)
{
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(pTarget->width() / 2.0, pTarget->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &drop);
    QCoreApplication::processEvents();
    if (pAction)
        *pAction = drop.dropAction();
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
}

TEST_F(AppTest, DroppingAGameRecordOpensItAsFileOpenDoes)
{
    ASSERT_TRUE(Start({}));
    app->GetDocument().PlayStone(4, 4);
    const std::string game = Record("dropped.krv", 6);

    EXPECT_FALSE(Drop(Frame(), {QUrl::fromLocalFile(QString::fromStdString(folder / "notes.txt"))}));

    ui.answers.push_back(PromptAnswer::Cancel);   // the save prompt comes first
    EXPECT_TRUE(Drop(Frame(), {QUrl::fromLocalFile(QString::fromStdString(game))}));
    EXPECT_EQ(ui.prompts.size(), 1u);
    EXPECT_EQ(app->GetDocument().MoveCount(), 1);

    ui.answers.push_back(PromptAnswer::No);
    EXPECT_TRUE(Drop(Frame(), {QUrl(QStringLiteral("https://example.org/x.krv")),
                               QUrl::fromLocalFile(QString::fromStdString(game))}));
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    EXPECT_EQ(app->GetDocument().CurrentMove(), 6);
    EXPECT_EQ(app->GetProfile().RecentFiles()[0].toStdString(), game);
}

// A source that proposes Move would delete the file once told it was moved.
TEST_F(AppTest, ADropIsTakenAsACopyWhateverTheSourceProposes)
{
    ASSERT_TRUE(Start({}));
    const QUrl game = QUrl::fromLocalFile(QString::fromStdString(Record("moved.krv", 2)));
    for (Qt::DropActions offered : {Qt::DropActions(Qt::MoveAction | Qt::CopyAction),
                                    Qt::DropActions(Qt::MoveAction | Qt::CopyAction | Qt::LinkAction),
                                    Qt::DropActions(Qt::CopyAction | Qt::LinkAction)}) {
        Qt::DropAction taken = Qt::IgnoreAction;
        EXPECT_TRUE(Drop(Frame(), {game}, offered, &taken));
        EXPECT_EQ(taken, Qt::CopyAction);
    }
    // Offered only as a move or a link, it is not taken at all.
    for (Qt::DropActions offered : {Qt::DropActions(Qt::MoveAction), Qt::DropActions(Qt::LinkAction)})
        EXPECT_FALSE(Drop(Frame(), {game}, offered));
    EXPECT_EQ(app->GetDocument().CurrentMove(), 2);
}

TEST_F(AppTest, DdeWaitsForAnOpenOnTheShellChannel)
{
    ASSERT_TRUE(Start({QStringLiteral("-dde")}));
    EXPECT_TRUE(Frame() == nullptr || !Frame()->isVisible());
    const std::string game = Record("asked.krv", 2);
    app->OnShellCommand({CShellCommand::Open, QString::fromStdString(game), {}, {}, {}});
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(app->GetDocument().CurrentMove(), 2);
}

TEST_F(AppTest, DdeGivesUpWaitingAndShowsANewGame)
{
    ASSERT_TRUE(Start({QStringLiteral("-dde")}));
    // The test environment gives up after 300 ms: wait for that, however slow the machine.
    for (QDeadlineTimer deadline(20000); !(Frame() && Frame()->isVisible()) && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(app->GetDocument().GetTitle(), "无标题");
}

// Sends one line to the running program's channel without blocking its loop.
QByteArray Exchange(const QString& strName, const QByteArray& line)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(strName);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 3000))
        return {};
    socket.write(line);
    if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 3000))
        return {};
    return socket.readLine().trimmed();
}

TEST_F(AppTest, TheShellChannelOpensAGameInTheRunningProgram)
{
    const CAppEnvironment env = Env();
    app = std::make_unique<CKarvoApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_TRUE(app->GetShellChannel().IsListening());
    const std::string game = Record("from shell.krv", 3);

    EXPECT_EQ(Exchange(env.strChannelName, "[open(\"" + QByteArray::fromStdString(game) + "\")]\n"), "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->GetDocument().GetPathName() == game; }, 3000));
    EXPECT_EQ(app->GetDocument().CurrentMove(), 3);

    // Anything but a well-formed command is refused and does nothing.
    EXPECT_EQ(Exchange(env.strChannelName, "open " + QByteArray::fromStdString(game) + "; rm -rf ~\n"), "refused");
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
}

TEST_F(AppTest, AboutCommandShowsTheAboutBoxOverTheMainWindow)
{
    ASSERT_TRUE(Start({}));
    bool bSeen = false;
    WhenModalOpens<QDialog>([&](QDialog* pBox) {
        bSeen = true;
        EXPECT_EQ(pBox->windowTitle(), QStringLiteral("关于 Karvo"));
        EXPECT_EQ(pBox->parentWidget(), Frame());
    });
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::AppAbout));
    EXPECT_TRUE(bSeen);
}

} // namespace

namespace {

// A name holding FF FE and a lone continuation byte: no valid UTF-8.
const std::string kBadName = "bad\xff\xfe\x80 name.krv";

} // namespace

// Such a name opens, is listed, saved and reopened with every byte in place,
// whichever way it comes in.
TEST_F(AppTest, ANameThatIsNotUtf8KeepsItsBytesEveryWayItComesIn)
{
    const std::string game = Record(kBadName, 3);
    const QString strGame = PathToQString(game);

    // The command line, and printing from it into a picture of such a name.
    ASSERT_TRUE(Start({strGame}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    EXPECT_EQ(app->GetDocument().CurrentMove(), 3);
    const std::string picture = folder / "board\xff\x80.png";
    EXPECT_FALSE(Start({QStringLiteral("-pt"), strGame, PathToQString(picture), QStringLiteral("x"),
                        QStringLiteral("x")}));
    EXPECT_EQ(app->GetExitCode(), 0);
    EXPECT_GT(ReadBytes(picture).size(), 8u);

    // Saved where it was read.
    ASSERT_TRUE(Start({strGame}));
    app->GetDocument().PlayStone(9, 9);
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileSave));
    EXPECT_EQ(ReadBytes(game).size(), 2u + 4 * 8);
    EXPECT_EQ(ui.messages, std::vector<std::string>{});

    // The recent-file list: in the menu with a replacement character, in the
    // settings file as the bytes, and back from it on the next start.
    const CRecentFileList& list = app->GetProfile().RecentFiles();
    ASSERT_GE(list.GetCount(), 1);
    EXPECT_EQ(QStringToPath(list[0]), game);
    EXPECT_TRUE(Frame()->GetRecentFileMenu()[0].endsWith(QStringLiteral("bad\uFFFD\uFFFD\uFFFD name.krv")));
    app->ExitInstance();
    Settings().sync();
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FileMru1));
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    EXPECT_EQ(app->GetDocument().CurrentMove(), 4);

    // A drop: a file URL carries the bytes percent-encoded.
    ASSERT_TRUE(Start({}));
    const QByteArray url = "file://" + QByteArray::fromStdString(game).toPercentEncoding("/");
    EXPECT_TRUE(Drop(Frame(), {QUrl::fromEncoded(url)}));
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    // ... also one naming this machine as localhost.
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(Drop(Frame(), {QUrl::fromEncoded("file://localhost" + url.mid(7))}));
    EXPECT_EQ(app->GetDocument().GetPathName(), game);
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
}

TEST_F(AppTest, TheShellChannelOpensANameThatIsNotUtf8)
{
    const CAppEnvironment env = Env();
    app = std::make_unique<CKarvoApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
    const std::string game = Record(kBadName, 2);
    const QByteArray line = FormatShellCommand({CShellCommand::Open, PathToQString(game), {}, {}, {}}).toUtf8();
    EXPECT_TRUE(line.contains("bad\\xff\\xfe\\x80 name.krv")) << line.toStdString();
    EXPECT_EQ(Exchange(env.strChannelName, line + '\n'), "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->GetDocument().GetPathName() == game; }, 3000));
    EXPECT_EQ(app->GetDocument().CurrentMove(), 2);
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
}
