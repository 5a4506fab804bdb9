// How the program ends when the system asks: a signal, the session's end,
// and what the shell channel does meanwhile with a dialog open.
#include "AppTestSupport.h"

#include "framework/qt/PrintSetup.h"

#include <QDialog>
#include <QLocalSocket>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// Reads the settings file as the next start would.
QVariant Stored(const QSettings& settings, const char* szKey)
{
    return QSettings(settings.fileName(), QSettings::IniFormat).value(QLatin1String(szKey));
}

// Runs the event loop, and raises nSignal once it is really running (not in
// one of the start-up's own passes over the events). False when the loop did
// not end by itself.
bool RaiseInTheLoop(int nSignal)
{
    QTimer raise;
    QObject::connect(&raise, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() > 0) {
            raise.stop();
            std::raise(nSignal);
        }
    });
    raise.start(0);
    bool bStuck = false;
    QTimer::singleShot(20000, [&] {
        bStuck = true;
        QCoreApplication::exit(99);
    });
    QApplication::exec();
    return !bStuck;
}

TEST_F(AppTest, ATerminationSignalLeavesTheLoopWithoutAskingAndKeepsTheGame)
{
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        const std::string game = Record("g" + std::to_string(nSignal) + ".krv", 2);
        ASSERT_TRUE(Start({QString::fromStdString(game)}));
        app->GetDocument().PlayStone(10, 10);
        PrintSetup().m_nPreviewPages = 2;
        ASSERT_TRUE(RaiseInTheLoop(nSignal)) << "the signal did not end the loop";
        EXPECT_TRUE(ui.prompts.empty());
        // The game was not closed: it is there, unsaved, for the recovery.
        EXPECT_TRUE(app->GetDocument().IsModified());
        EXPECT_EQ(app->GetDocument().CurrentMove(), 3);
        EXPECT_TRUE(Frame()->isVisible());
        EXPECT_EQ(app->ExitInstance(), 0);
        EXPECT_EQ(Stored(Settings(), "Recent File List/File1").toString().toStdString(), game);
        EXPECT_EQ(Stored(Settings(), "Settings/PreviewPages").toInt(), 2);
        PrintSetup().m_nPreviewPages = 0;
    }
    // With the program gone, the signals are handled as before it came.
    app.reset();
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(AppTest, TheSessionsEndWritesTheSettingsAndAsksOnlyWhenItMay)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(app->GetSessionEnd(), nullptr);
    app->GetDocument().PlayStone(4, 4);
    PrintSetup().m_nPreviewPages = 1;

    // No leave to ask: nothing asked, the settings written, the logout goes on.
    EXPECT_TRUE(app->GetSessionEnd()->CommitData(false));
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_EQ(Stored(Settings(), "Settings/PreviewPages").toInt(), 1);

    // With leave: the save prompt; Cancel cancels the logout, No lets it go on.
    ui.answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(app->GetSessionEnd()->CommitData(true));
    EXPECT_EQ(ui.prompts.size(), 1u);
    EXPECT_TRUE(app->GetDocument().IsModified());
    ui.answers.push_back(PromptAnswer::No);
    EXPECT_TRUE(app->GetSessionEnd()->CommitData(true));
    EXPECT_EQ(ui.prompts.size(), 2u);
    PrintSetup().m_nPreviewPages = 0;
}

// The answer of the running program to one request, without blocking its loop.
QByteArray Ask(const QString& strName, const QByteArray& line)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(strName);
    if (!QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 5000))
        return "not connected";
    socket.write(line);
    if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 5000))
        return "no answer";
    return socket.readLine().trimmed();
}

TEST_F(AppTest, WhileADialogIsOpenOnlyABoundedNumberOfRequestsWait)
{
    const CAppEnvironment env = Env();
    app = std::make_unique<CKarvoApp>(env);
    ASSERT_TRUE(app->InitInstance({}));
    std::vector<std::string> games;
    for (int i = 0; i < 20; ++i)
        games.push_back(Record("r" + std::to_string(i) + ".krv", 1));

    std::vector<QByteArray> answers;
    QDialog dialog(Frame());
    QTimer::singleShot(0, &dialog, [&] {
        for (const std::string& game : games)
            answers.push_back(Ask(env.strChannelName, "[open(\"" + QByteArray::fromStdString(game) + "\")]\n"));
        // Nothing was carried out into the dialog.
        EXPECT_EQ(app->GetDocument().GetTitle(), "无标题");
        dialog.reject();
    });
    dialog.exec();

    const auto nOk = static_cast<std::size_t>(std::count(answers.begin(), answers.end(), "ok"));
    EXPECT_EQ(nOk, CShellRequests::kMaxWaiting);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "busy"), 20 - static_cast<long>(nOk));
    // Once the dialog is gone, the waiting ones are carried out in their order.
    const std::string last = games[CShellRequests::kMaxWaiting - 1];
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->GetDocument().GetPathName() == last; }, 10000));
    EXPECT_EQ(app->GetProfile().RecentFiles()[1].toStdString(), games[CShellRequests::kMaxWaiting - 2]);
    EXPECT_TRUE(ui.messages.empty());
    // And there is room again.
    EXPECT_EQ(Ask(env.strChannelName, "[open(\"" + QByteArray::fromStdString(games.back()) + "\")]\n"), "ok");
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->GetDocument().GetPathName() == games.back(); }, 10000));
}

} // namespace
