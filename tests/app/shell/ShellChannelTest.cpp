#include "app/shell/ShellChannel.h"
#include "framework/qtcore/PathText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcessEnvironment>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a blocking client on its own thread while this one serves the channel.
QByteArray RunClient(const std::function<QByteArray()>& client)
{
    QByteArray answer;
    std::atomic<bool> bDone = false;
    std::thread thread([&] {
        answer = client();
        bDone = true;
    });
    while (!bDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread.join();
    QCoreApplication::processEvents();   // signals queued behind the answer
    return answer;
}

enum class ReadWhen { AtOnce, AfterTheChannelsEnd };

// Connects, sends the bytes, and reads until the channel closes the connection.
// AfterTheChannelsEnd reads nothing until the channel has stopped sending, as
// a client that is slow to read meets a channel that answered at once.
QByteArray SendRaw(const QString& strName, const QByteArray& bytes, ReadWhen when = ReadWhen::AtOnce)
{
    const int nWaitMs = 5000;
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(strName);
    if (!socket.waitForConnected(nWaitMs))
        return "not connected";
    if (!bytes.isEmpty()) {
        socket.write(bytes);
        socket.waitForBytesWritten(nWaitMs);
    }
    if (when == ReadWhen::AfterTheChannelsEnd) {
        pollfd fd{static_cast<int>(socket.socketDescriptor()), POLLRDHUP, 0};
        if (fd.fd < 0)
            return "<lost: closed on our write>";
        if (poll(&fd, 1, nWaitMs) != 1)
            return "<the channel never stopped sending>";
    }
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    while (socket.state() == QLocalSocket::ConnectedState && timer.elapsed() < nWaitMs) {
        socket.waitForReadyRead(50);
        answer += socket.readAll();
    }
    answer += socket.readAll();
    if (socket.state() == QLocalSocket::ConnectedState)
        answer += "<still open>";
    return answer;
}

// For a forked child of root, with plain system calls only: go on as the
// unprivileged user "nobody" (or end with status 3) and make a socket and the
// address of the channel's abstract name. The child ends itself within 10 s.
int NobodySocket(const QByteArray& name, sockaddr_un& addr, socklen_t& nLength)
{
    alarm(10);
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        _exit(3);
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return socket(AF_UNIX, SOCK_STREAM, 0);
}

class ShellChannelTest : public ::testing::Test
{
protected:
    ShellChannelTest()
        : m_strName(QStringLiteral("KarvoTest-%1-%2").arg(getpid()).arg(++s_nCount))
    {
        QObject::connect(&m_channel, &CShellChannel::commandReceived,
                         [this](const CShellCommand& cmd) { m_received.push_back(cmd); });
    }

    void SetUp() override { ASSERT_TRUE(m_channel.Listen(m_strName)); }

    static inline int s_nCount = 0;
    QString m_strName;
    CShellChannel m_channel;
    std::vector<CShellCommand> m_received;
};

TEST_F(ShellChannelTest, AGoodCommandIsAcceptedAndHandedOn)
{
    const CShellCommand cmd{CShellCommand::PrintTo, "/g/say \"hi\".krv", "/tmp/out.pdf", "", ""};
    const QString strName = m_strName;
    EXPECT_EQ(RunClient([&] { return SendShellCommand(cmd, strName) ? "yes" : "no"; }), "yes");
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0], cmd);

    EXPECT_EQ(RunClient([&] { return SendRaw(strName, "[open(\"/g/a.krv\")]\n"); }), "ok\n");
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[1].strFile, "/g/a.krv");
}

TEST_F(ShellChannelTest, ANameThatIsNotUtf8ArrivesWithItsBytes)
{
    const std::string file = "/g/bad\xff\xfe\x80.krv";
    const CShellCommand cmd{CShellCommand::PrintTo, PathToQString(file), PathToQString("/tmp/o\xff.png"), "", ""};
    const QString strName = m_strName;
    EXPECT_EQ(RunClient([&] { return SendShellCommand(cmd, strName) ? "yes" : "no"; }), "yes");
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(QStringToPath(m_received[0].strFile), file);
    EXPECT_EQ(QStringToPath(m_received[0].strPrinter), "/tmp/o\xff.png");
}

TEST_F(ShellChannelTest, MalformedMessagesAreRefused)
{
    const QByteArray bad[] = {
        "open /g/a.krv\n",
        "[open(\"/g/a.krv\")]; rm -rf ~\n",
        "[open(\"relative.krv\")]\n",
        "[open(\"/g/\xff\xfe.krv\")]\n",   // not UTF-8
        QByteArray("[open(\"/g/a\0b.krv\")]\n", 21),
        "\n",
    };
    const QString strName = m_strName;
    for (const QByteArray& message : bad)
        EXPECT_EQ(RunClient([&] { return SendRaw(strName, message); }), "refused\n") << message.toStdString();
    EXPECT_TRUE(m_received.empty());
}

TEST_F(ShellChannelTest, OversizedMessagesAreRefused)
{
    const QString strName = m_strName;
    // Well-formed, but longer than any real path and printer could make it.
    const QByteArray longCommand =
        "[open(\"/" + QByteArray(CShellChannel::kMaxMessageBytes, 'a') + "\")]\n";
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, longCommand); }), "refused\n");
    // An endless stream is cut off without waiting for its end.
    const QByteArray flood(4 * CShellChannel::kMaxMessageBytes, 'x');
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, flood); }), "refused\n");
    EXPECT_TRUE(m_received.empty());

    // Just within the bound is fine.
    const QByteArray head = "[open(\"/";
    const QByteArray tail = "\")]";
    const QByteArray fits = head + QByteArray(CShellChannel::kMaxMessageBytes - head.size() - tail.size(), 'b')
                            + tail + "\n";
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, fits); }), "ok\n");
    EXPECT_EQ(m_received.size(), 1u);
}

TEST_F(ShellChannelTest, AClientThatSendsNothingIsRefusedAfterItsTime)
{
    m_channel.SetClientTimeout(300);
    const QString strName = m_strName;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, {}); }), "refused\n");
    EXPECT_GE(timer.elapsed(), 250);
    // Half a command, then silence: the same.
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, "[open(\"/g/a.krv"); }), "refused\n");
    EXPECT_TRUE(m_received.empty());
}

TEST_F(ShellChannelTest, AnotherUserIsRefused)
{
    m_channel.SetAllowedUid(geteuid() + 1);
    const QString strName = m_strName;
    for (const ReadWhen when : {ReadWhen::AtOnce, ReadWhen::AfterTheChannelsEnd})
        EXPECT_EQ(RunClient([&] { return SendRaw(strName, "[open(\"/g/a.krv\")]\n", when); }), "refused\n");
    EXPECT_TRUE(m_received.empty());
}

// The real check: a process of another user connects. Needs root to become
// that user; the abstract socket itself lets anyone on the machine connect.
TEST_F(ShellChannelTest, AProcessOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";
    const QByteArray name = m_strName.toUtf8();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sockaddr_un addr{};
        socklen_t nLength = 0;
        const int fd = NobodySocket(name, addr, nLength);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), nLength) != 0)
            _exit(2);
        const char message[] = "[open(\"/g/a.krv\")]\n";
        send(fd, message, sizeof message - 1, MSG_NOSIGNAL);   // it may be closed on us at once
        char answer[64];
        size_t nRead = 0;
        for (ssize_t n; nRead < sizeof answer && (n = read(fd, answer + nRead, sizeof answer - nRead)) > 0;)
            nRead += static_cast<size_t>(n);
        _exit(nRead == 8 && memcmp(answer, "refused\n", 8) == 0 ? 0 : 1);
    }
    int nStatus = 0;
    QElapsedTimer timer;
    timer.start();
    while (waitpid(pid, &nStatus, WNOHANG) == 0 && timer.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "2: could not connect, 1: not refused";
    EXPECT_TRUE(m_received.empty());
}

TEST_F(ShellChannelTest, OneProgramPerNameAndNoStaleSocketAfterIt)
{
    CShellChannel second;
    EXPECT_FALSE(second.Listen(m_strName));
    {
        CShellChannel other;
        ASSERT_TRUE(other.Listen(m_strName + "-other"));
    }
    // Gone with its owner: the name is free again at once.
    CShellChannel again;
    EXPECT_TRUE(again.Listen(m_strName + "-other"));
}

TEST(ShellChannelClient, NobodyListeningIsAQuickFailure)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SendShellCommand({CShellCommand::Open, "/g/a.krv", {}, {}, {}},
                                  QStringLiteral("KarvoTest-nobody-%1").arg(getpid()), 2000));
    EXPECT_LT(timer.elapsed(), 1500);
}

// A program of another user holding the name hears nothing of our files.
TEST(ShellChannelClient, SendsNothingToAServerOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";
    const QByteArray name = QStringLiteral("KarvoTest-squatted-%1").arg(getpid()).toUtf8();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sockaddr_un addr{};
        socklen_t nLength = 0;
        const int fd = NobodySocket(name, addr, nLength);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), nLength) != 0 || listen(fd, 1) != 0)
            _exit(2);
        if (write(ready[1], "!", 1) != 1)
            _exit(4);
        const int client = accept(fd, nullptr, nullptr);
        if (client < 0)
            _exit(5);
        send(client, "ok\n", 3, MSG_NOSIGNAL);
        const timeval timeout{1, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char buffer[64];
        _exit(read(client, buffer, sizeof buffer) > 0 ? 1 : 0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_FALSE(SendShellCommand({CShellCommand::Open, "/g/secret.krv", {}, {}, {}},
                                  QString::fromUtf8(name), 3000));
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "1: the file name reached the other user";
}

TEST(ShellChannelClient, PeerUidOfAPairIsOurOwn)
{
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(PeerUid(fds[0]), static_cast<long long>(geteuid()));
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(PeerUid(-1), -1);
}

} // namespace

namespace {

TEST(ShellChannelName, OneChannelPerUserAndDesktopSession)
{
    struct Case
    {
        const char* szWhat;
        QStringList env;   // NAME=value
        QString strSession;
    };
    const Case cases[] = {
        {"X display", {"DISPLAY=:0"}, "x11:0"},
        {"its screen is the same display", {"DISPLAY=:0.1"}, "x11:0"},
        {"unix: is the same display", {"DISPLAY=unix:0"}, "x11:0"},
        {"another X server", {"DISPLAY=:1"}, "x11:1"},
        {"a forwarded display", {"DISPLAY=localhost:10.0"}, "x11:localhost:10"},
        {"Wayland before its X display", {"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"}, "wayland:wayland-0"},
        {"no display: the login session", {"XDG_SESSION_ID=c2"}, "session:c2"},
        {"nothing at all", {}, ""},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env;
        for (const QString& strPair : c.env)
            env.insert(strPair.section('=', 0, 0), strPair.section('=', 1));
        EXPECT_EQ(CShellChannel::DesktopSessionOf(env), c.strSession) << c.szWhat;
    }
    EXPECT_EQ(CShellChannel::ServerNameFor(1000, "x11:0"), "Karvo-shell-1000-x11:0");
    EXPECT_EQ(CShellChannel::ServerNameFor(1000, ""), "Karvo-shell-1000");
    EXPECT_NE(CShellChannel::ServerNameFor(1000, "x11:0"), CShellChannel::ServerNameFor(1000, "x11:1"));
    EXPECT_NE(CShellChannel::ServerNameFor(1000, "x11:0"), CShellChannel::ServerNameFor(1001, "x11:0"));
    // Odd or long session names still give a short name of plain characters.
    const QString strOdd = CShellChannel::ServerNameFor(1000, "wayland:/run/user/1000/wayland 0\n" + QString(300, 'x'));
    EXPECT_LE(strOdd.size(), 80);
    EXPECT_FALSE(strOdd.contains(' ') || strOdd.contains('\n') || strOdd.contains('/'));
}

// Two desktops of one user: each program listens on its own, and a request
// reaches the one of its own desktop only.
TEST(ShellChannelName, TwoDesktopsOfOneUserEachHaveTheirProgram)
{
    const QString strSuffix = QStringLiteral("-test-%1").arg(getpid());
    CShellChannel first;
    CShellChannel second;
    ASSERT_TRUE(first.Listen(CShellChannel::ServerNameFor(geteuid(), "x11:0" + strSuffix)));
    ASSERT_TRUE(second.Listen(CShellChannel::ServerNameFor(geteuid(), "x11:1" + strSuffix)));
    std::vector<QString> firstGot;
    std::vector<QString> secondGot;
    QObject::connect(&first, &CShellChannel::commandReceived, [&](const CShellCommand& c) { firstGot.push_back(c.strFile); });
    QObject::connect(&second, &CShellChannel::commandReceived, [&](const CShellCommand& c) { secondGot.push_back(c.strFile); });
    const QString strToSecond = CShellChannel::ServerNameFor(geteuid(), "x11:1" + strSuffix);
    EXPECT_EQ(RunClient([&] { return SendRaw(strToSecond, "[open(\"/g/b.krv\")]\n"); }), "ok\n");
    EXPECT_TRUE(firstGot.empty());
    EXPECT_EQ(secondGot, std::vector<QString>{"/g/b.krv"});
}

TEST_F(ShellChannelTest, RequestsBeyondWhatMayWaitAreAnsweredBusy)
{
    int nRoom = 2;
    m_channel.SetAdmission([&nRoom] { return nRoom-- > 0; });
    const QString strName = m_strName;
    std::vector<QByteArray> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(RunClient([&] { return SendRaw(strName, "[open(\"/g/a.krv\")]\n"); }));
    EXPECT_EQ(answers, (std::vector<QByteArray>{"ok\n", "ok\n", "busy\n", "busy\n"}));
    EXPECT_EQ(m_received.size(), 2u);
    EXPECT_FALSE(RunClient([&] { return SendShellCommand({CShellCommand::Open, "/g/c.krv", {}, {}, {}}, strName) ? "yes" : "no"; }) == "yes");
    // Nonsense is still refused, not counted.
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, "nonsense\n"); }), "refused\n");
}

// Out of descriptors when a client connects: the channel must not close.
// The client's socket is made first, then every free descriptor is taken,
// so the channel's accept fails with EMFILE; once they are given back, the
// waiting client is served, and so is a later one.
TEST_F(ShellChannelTest, RunningOutOfDescriptorsDoesNotCloseTheChannel)
{
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &oldLimit), 0);
    const int nClient = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(nClient, 0);
    int nDeferred = 0;
    QObject::connect(&m_channel, &CShellChannel::acceptDeferred, [&](int nError) {
        EXPECT_EQ(nError, EMFILE);
        ++nDeferred;
    });

    // A low limit, so that filling the table takes few descriptors.
    const int nHighest = dup(0);
    ASSERT_GE(nHighest, 0);
    close(nHighest);
    rlimit low = oldLimit;
    low.rlim_cur = static_cast<rlim_t>(std::max(nHighest, nClient) + 32);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    for (int fd; (fd = dup(0)) >= 0;)
        fillers.push_back(fd);
    ASSERT_EQ(errno, EMFILE);

    const QByteArray name = m_strName.toUtf8();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    const auto nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const bool bConnected = ::connect(nClient, reinterpret_cast<const sockaddr*>(&addr), nLength) == 0;
    const char message[] = "[open(\"/g/a.krv\")]\n";
    const bool bSent = bConnected && send(nClient, message, sizeof message - 1, MSG_NOSIGNAL) == sizeof message - 1;
    QElapsedTimer timer;
    timer.start();
    while (nDeferred == 0 && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int fd : fillers)
        close(fd);
    setrlimit(RLIMIT_NOFILE, &oldLimit);
    ASSERT_TRUE(bSent);
    ASSERT_GT(nDeferred, 0) << "the channel never tried to accept";
    EXPECT_TRUE(m_channel.IsListening());

    // The waiting client gets its answer.
    QByteArray answer;
    while (!answer.contains('\n') && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        char buffer[16];
        const ssize_t n = recv(nClient, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            answer.append(buffer, n);
    }
    close(nClient);
    EXPECT_EQ(answer, "ok\n");
    const QString strName = m_strName;
    EXPECT_EQ(RunClient([&] { return SendRaw(strName, "[open(\"/g/b.krv\")]\n"); }), "ok\n");
    EXPECT_EQ(m_received.size(), 2u);
}

} // namespace
