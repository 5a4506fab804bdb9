#include "app/shell/StartupRegistration.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

using namespace ShellTest;

namespace {

class StartupRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDir = TrustedTempDir();
        if (!m_pDir)
            GTEST_SKIP() << "no folder here is writable by this user alone (beside the tests, or home)";
        m_strProgram = Path("bin/karvo");
        ASSERT_TRUE(WriteProgram(m_strProgram));
    }
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }
    QString DataHome() const { return Path("user"); }
    QString UserFile(const QString& strFile) const { return QDir(DataHome()).filePath(strFile); }
    QString UserEntry() const { return UserFile(CShellRegistration::DesktopFilePath()); }
    CShellRegistration Registration(const QString& strProgram) const { return {DataHome(), strProgram}; }
    // A system data folder with Karvo's entry as installed for strExecProgram.
    QStringList SystemWith(const QString& strExecProgram) const
    {
        const CShellRegistration installed(Path("system"), strExecProgram);
        EXPECT_TRUE(installed.RegisterShellFileTypes());
        return {Path("empty"), Path("system")};
    }

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strProgram;
};

TEST_F(StartupRegistrationTest, NotInstalledWritesTheUsersFilesForTheRealPath)
{
    const QString strLink = Path("karvo-link");
    ASSERT_TRUE(QFile::link(m_strProgram, strLink));
    EXPECT_EQ(UpdateUserRegistration(Registration(strLink), {Path("empty")}, true), RegistrationOutcome::Written);
    EXPECT_EQ(DesktopEntryProgram(ReadFile(UserEntry())), m_strProgram);
    EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), {Path("empty")}, true), RegistrationOutcome::UpToDate);
    // Installed elsewhere (another program is on the system): still the user's own.
    ASSERT_TRUE(WriteProgram(Path("usr/bin/karvo")));
    EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), SystemWith(Path("usr/bin/karvo")), true),
              RegistrationOutcome::UpToDate);
    EXPECT_TRUE(QFileInfo::exists(UserEntry()));
}

TEST_F(StartupRegistrationTest, AProgramOthersCouldReplaceIsNeverRegistered)
{
    const QString strProgram = "/tmp/karvo-" + QString::number(getpid()) + "/karvo";
    ASSERT_TRUE(WriteProgram(strProgram));
    EXPECT_EQ(UpdateUserRegistration(Registration(strProgram), {Path("empty")}, true), RegistrationOutcome::Untrusted);
    QDir("/tmp/karvo-" + QString::number(getpid())).removeRecursively();
    EXPECT_EQ(UpdateUserRegistration(Registration(strProgram), {Path("empty")}, true), RegistrationOutcome::Untrusted);
    EXPECT_FALSE(QFileInfo::exists(DataHome()));
}

// Installed system-wide, by full path or by name on PATH: the user gets no copy
// of their own, and one an earlier start left (for this program, or for one
// that is gone) is taken away; one naming another program stays.
TEST_F(StartupRegistrationTest, InstalledSystemWideKeepsNothingPerUser)
{
    const QByteArray oldPath = qgetenv("PATH");
    for (const QString& strExec : {m_strProgram, QString("karvo")}) {
        SCOPED_TRACE(strExec.toStdString());
        QDir(Path("system")).removeRecursively();
        qputenv("PATH", QFile::encodeName(Path("bin")) + ":" + oldPath);
        const QStringList system = SystemWith(strExec);

        EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), system, true), RegistrationOutcome::LeftToInstall);
        EXPECT_FALSE(QFileInfo::exists(DataHome()));

        for (const QString& strEarlier : {m_strProgram, Path("gone/karvo")}) {
            ASSERT_TRUE(Registration(strEarlier).RegisterShellFileTypes());
            EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), system, true), RegistrationOutcome::LeftToInstall);
            for (const CRegistrationFile& file : Registration(m_strProgram).Files())
                EXPECT_FALSE(QFileInfo::exists(UserFile(file.strPath))) << file.strPath.toStdString();
        }
        ASSERT_TRUE(WriteProgram(Path("dev/karvo")));
        ASSERT_TRUE(Registration(Path("dev/karvo")).RegisterShellFileTypes());
        EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), system, true), RegistrationOutcome::LeftToInstall);
        EXPECT_EQ(DesktopEntryProgram(ReadFile(UserEntry())), Path("dev/karvo"));
        QDir(DataHome()).removeRecursively();
        qputenv("PATH", oldPath);
    }
}

// Installed under a prefix, its entry naming the program bare: found in the
// prefix's games folder though PATH lacks it (root's PATH, sudo's), so the
// user still gets no copy, and one an earlier start left goes.
TEST_F(StartupRegistrationTest, InstalledProgramIsKnownWithoutItsFolderOnPath)
{
    const QString strInstalled = Path("prefix/games/karvo");
    ASSERT_TRUE(WriteProgram(strInstalled));
    ASSERT_TRUE(CShellRegistration(Path("prefix/share"), "karvo").RegisterShellFileTypes());
    const QStringList system{Path("empty"), Path("prefix/share")};
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", "/usr/sbin:/usr/bin:/sbin:/bin");

    EXPECT_EQ(UpdateUserRegistration(Registration(strInstalled), system, true), RegistrationOutcome::LeftToInstall);
    EXPECT_FALSE(QFileInfo::exists(DataHome()));
    ASSERT_TRUE(Registration(strInstalled).RegisterShellFileTypes());
    EXPECT_EQ(UpdateUserRegistration(Registration(strInstalled), system, true), RegistrationOutcome::LeftToInstall);
    EXPECT_FALSE(QFileInfo::exists(UserEntry()));
    // Another program of that name elsewhere is not the installed one.
    EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), system, true), RegistrationOutcome::Written);
    qputenv("PATH", oldPath);
}

// A registration whose databases were never built (the tool was missing at
// the time) gets them at the next start, though no file changes.
TEST_F(StartupRegistrationTest, MissingDatabasesAreBuiltWhenNothingChanged)
{
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty()
        || QStandardPaths::findExecutable("update-desktop-database").isEmpty())
        GTEST_SKIP() << "update-mime-database or update-desktop-database is not installed";
    ASSERT_TRUE(Registration(m_strProgram).RegisterShellFileTypes());
    EXPECT_TRUE(Registration(m_strProgram).DatabasesOutOfDate());
    EXPECT_EQ(UpdateUserRegistration(Registration(m_strProgram), {Path("empty")}, true),
              RegistrationOutcome::UpToDate);
    EXPECT_TRUE(ReadFile(UserFile("mime/globs2")).contains("application/x-karvo:*.krv"));
    EXPECT_TRUE(ReadFile(UserFile("applications/mimeinfo.cache")).contains("application/x-karvo="));
    EXPECT_FALSE(Registration(m_strProgram).DatabasesOutOfDate());

    // Back out of date once our file is newer than the cache built from it.
    const QString strCache = UserFile("applications/mimeinfo.cache");
    struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(strCache).constData(), times, 0), 0);
    EXPECT_TRUE(Registration(m_strProgram).DatabasesOutOfDate());
}

} // namespace
