#include "PackagingTestSupport.h"

#include "app/shell/ShellRegistration.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

using namespace PackagingTest;

namespace {

// A short game: three stones and a pass.
QByteArray SmallGame()
{
    QByteArray game("\x04\x00", 2);
    for (const auto& [nRow, nCol] : {std::pair{4, 4}, {16, 16}, {10, 10}, {21, 21}}) {
        for (int nValue : {nRow, nCol})
            for (int i = 0; i < 4; ++i)
                game.append(char((nValue >> (8 * i)) & 0xff));
    }
    return game;
}

// The installed program, started as a desktop would start it but offscreen,
// with its settings and registration in a folder of its own.
class InstalledProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KARVO_HAS_PROGRAM)
            GTEST_SKIP() << "this build has no karvo program to install yet";
        ASSERT_TRUE(QFileInfo(Staged("games/karvo")).isExecutable());
        m_strGame = m_dir.filePath("a game.krv");
        ASSERT_TRUE(WriteAll(m_strGame, SmallGame()));
        for (const char* szVar : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString strDir = m_dir.filePath(QString::fromLatin1(szVar).toLower());
            QDir().mkpath(strDir);
            QFile::setPermissions(strDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_env.insert(szVar, strDir);
        }
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("QT_SCALE_FACTOR", "1");
        m_env.remove("DISPLAY");
        m_env.remove("WAYLAND_DISPLAY");
    }

    // What the program wrote into the user's data folder, less the databases
    // the desktop's tools build from it.
    std::set<QString> RegistrationWritten() const
    {
        std::set<QString> written;
        for (const QString& strFile : FilesUnder(m_env.value("XDG_DATA_HOME")))
            if (strFile.startsWith("applications/") ? strFile.endsWith(".desktop")
                                                    : !strFile.startsWith("mime/") || strFile.startsWith("mime/packages/"))
                written.insert(strFile);
        return written;
    }

    QTemporaryDir m_dir;
    QString m_strGame;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};

TEST_F(InstalledProgramTest, OpensAGameGivenOnItsCommandLine)
{
    QProcess program;
    program.setProcessEnvironment(m_env);
    program.start(Staged("games/karvo"), {m_strGame});
    ASSERT_TRUE(program.waitForStarted(10000));
    // Up and running with the game: no crash, no early end.
    EXPECT_FALSE(program.waitForFinished(3000))
        << "ended with " << program.exitCode() << ": " << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running after SIGTERM";
    // Either it ends itself cleanly on SIGTERM, or SIGTERM ends it; any other
    // signal (an abort, a fault on the way out) fails.
    if (program.exitStatus() == QProcess::NormalExit)
        EXPECT_EQ(program.exitCode(), 0);
    else
        EXPECT_EQ(program.exitCode(), SIGTERM);

    // Whatever it registered for the user is the registration of the
    // installed files, under their names: nothing beside them.
    const std::set<QString> written = RegistrationWritten();
    std::set<QString> expected;
    for (const CRegistrationFile& file : CShellRegistration(m_env.value("XDG_DATA_HOME"), Staged("games/karvo")).Files())
        expected.insert(file.strPath);
    if (!written.empty()) {
        EXPECT_EQ(written, expected);
    }
}

TEST_F(InstalledProgramTest, PrintsAGameGivenOnItsCommandLineToPdf)
{
    if (!KARVO_TEST_INSTALLED_PRINT)
        GTEST_SKIP() << "configure with -DKARVO_TEST_INSTALLED_PRINT=ON once \"-pt\" prints";
    const QString strPdf = m_dir.filePath("board.pdf");
    const CToolRun run = RunTool(Staged("games/karvo"), {"-pt", m_strGame, strPdf, "driver", "port"}, m_env, 60000);
    ASSERT_TRUE(run.bFinished) << "did not end by itself";
    EXPECT_EQ(run.nExitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadAll(strPdf).startsWith("%PDF-"));
}

} // namespace
