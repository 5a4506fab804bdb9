#include "app/shell/ProfileSettings.h"
#include "app/shell/ShellChannel.h"
#include "resources/Version.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// build/karvo on the offscreen platform, with folders of its own and a
// desktop session of its own, so that its shell channel is its own too.
class ProgramProcessTest : public ::testing::Test
{
protected:
    ProgramProcessTest()
    {
        static int nCount = 0;
        m_strSession = QStringLiteral("karvo-process-test-%1-%2").arg(getpid()).arg(++nCount);
        for (const char* szVar : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                  "XDG_RUNTIME_DIR"}) {
            const QString strDir = m_dir.filePath(QString::fromLatin1(szVar).toLower());
            QDir().mkpath(strDir);
            QFile::setPermissions(strDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_env.insert(szVar, strDir);
        }
        m_env.insert("XDG_DATA_DIRS", m_dir.filePath("system"));
        m_env.insert("XDG_SESSION_ID", m_strSession);
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("QT_SCALE_FACTOR", "1");
        m_env.remove("DISPLAY");
        m_env.remove("WAYLAND_DISPLAY");
        m_process.setProcessEnvironment(m_env);
    }
    ~ProgramProcessTest() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
        // The desktop's database tools, which the program starts and leaves
        // to run, may still be writing into the data folder for a moment.
        const QDeadlineTimer deadline(10000);
        while (!m_dir.remove() && !deadline.hasExpired())
            QThread::msleep(20);
    }

    QString SettingsFile() const
    {
        return QStringLiteral("%1/%2/%3.conf")
            .arg(m_env.value("XDG_CONFIG_HOME"), CProfileSettings::kOrganization, CProfileSettings::kApplication);
    }
    QString ChannelName() const { return CShellChannel::ServerNameFor(geteuid(), "session:" + m_strSession); }
    // Started, and up to its event loop: its channel answers.
    bool Start(const QStringList& args)
    {
        m_process.start(KARVO_PROGRAM, args);
        if (!m_process.waitForStarted(10000))
            return false;
        // Polled: nothing else tells when the loop runs. Between two tries the
        // wait ends early if the program does.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (SendShellMessage("\n", ChannelName(), 1000) == "refused\n")
                return true;
            m_process.waitForFinished(20);
        }
        return false;
    }
    std::string Game()
    {
        const QString strGame = m_dir.filePath("a game.krv");
        QFile file(strGame);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("\x01\x00\x04\x00\x00\x00\x04\x00\x00\x00", 10)) != 10)
            ADD_FAILURE() << "cannot write the game";
        return strGame.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_strSession;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QProcess m_process;
};

TEST_F(ProgramProcessTest, ATerminationSignalEndsItCleanlyWithItsSettingsWritten)
{
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        const std::string game = Game();
        ASSERT_TRUE(Start({QString::fromStdString(game)})) << m_process.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), nSignal), 0);
        ASSERT_TRUE(m_process.waitForFinished(20000)) << "still running";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(m_process.exitCode(), 0);
        EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("Recent File List/File1").toString().toStdString(),
                  game);
        QFile::remove(SettingsFile());
    }
}

TEST_F(ProgramProcessTest, ASettingsPathThatIsAPipeNeitherBlocksNorIsTouched)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).absolutePath()));
    ASSERT_EQ(mkfifo(QFile::encodeName(SettingsFile()).constData(), 0600), 0);
    ASSERT_TRUE(Start({QString::fromStdString(Game())})) << "did not come up";
    ASSERT_EQ(::kill(static_cast<pid_t>(m_process.processId()), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(20000)) << "still running";
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(SettingsFile()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// No display at all, and Qt told to use X: starting Qt would fail, so these
// answers must come before it.
TEST_F(ProgramProcessTest, HelpAndVersionPrintAndEndWithoutAWindow)
{
    m_env.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(m_env);
    struct Case
    {
        QStringList args;
        QStringList expected;
    };
    const Case cases[] = {
        {{"--version"}, {QStringLiteral("Karvo %1\n").arg(VersionInfo::kVersionString)}},
        {{"--help"},
         {"karvo [game.krv]", "karvo -p | /p game.krv", "karvo -pt | /pt game.krv printer [driver port]",
          "karvo -dde | /dde", "karvo -Unregister | /Unregister | -Unregserver | /Unregserver",
          "karvo -Embedding | /Embedding | -Automation | /Automation", "karvo --help | --version"}},
        {{"game.krv", "--help"}, {"Usage: karvo [game.krv]\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        m_process.start(KARVO_PROGRAM, c.args);
        ASSERT_TRUE(m_process.waitForFinished(20000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0);
        const QString strOut = QString::fromUtf8(m_process.readAllStandardOutput());
        for (const QString& strExpected : c.expected)
            EXPECT_TRUE(strOut.contains(strExpected)) << strExpected.toStdString() << "\nin:\n" << strOut.toStdString();
        EXPECT_TRUE(m_process.readAllStandardError().isEmpty());
    }
    // Nothing was made for the user.
    EXPECT_TRUE(QDir(m_env.value("XDG_CONFIG_HOME")).isEmpty());
    EXPECT_TRUE(QDir(m_env.value("XDG_DATA_HOME")).isEmpty());
}

// QProcess would pass the arguments through Qt's decoding: these go to the
// program as raw bytes, from its own working folder. The exit status, or -1
// (also for a program that never ends: the alarm outlives the exec).
int RunWithBytes(const QProcessEnvironment& env, const std::string& strDir, const std::vector<std::string>& args)
{
    std::vector<std::string> vars;
    for (const QString& strVar : env.toStringList())
        vars.push_back(strVar.toStdString());
    std::vector<char*> argv{const_cast<char*>(KARVO_PROGRAM)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& var : vars)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        if (chdir(strDir.c_str()) == 0)
            execve(KARVO_PROGRAM, argv.data(), envp.data());
        _exit(127);
    }
    int nStatus = 0;
    if (pid < 0 || waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus))
        return -1;
    return WEXITSTATUS(nStatus);
}

TEST_F(ProgramProcessTest, ANameThatIsNotUtf8IsPrintedAndListedWithItsBytes)
{
    const std::string strDir = m_dir.path().toStdString();
    const std::string strGame = "bad\xff\xfe\x80.krv";
    // Qt's folder removal does not see such names: they go first.
    struct Cleanup
    {
        std::string strDir;
        ~Cleanup()
        {
            for (const char* szName : {"/bad\xff\xfe\x80.krv", "/out\xff.png"})
                ::unlink((strDir + szName).c_str());
        }
    } cleanup{strDir};
    ASSERT_EQ(::rename(Game().c_str(), (strDir + "/" + strGame).c_str()), 0);
    EXPECT_EQ(RunWithBytes(m_env, strDir, {"-pt", strGame, "out\xff.png", "x", "x"}), 0);
    struct stat st {};
    EXPECT_EQ(::stat((strDir + "/out\xff.png").c_str(), &st), 0);
    EXPECT_GT(st.st_size, 8);
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Recent File List/File1").toByteArray().toStdString(), strDir + "/" + strGame);
}

} // namespace
