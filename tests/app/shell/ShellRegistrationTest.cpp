#include "app/shell/ShellRegistration.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

using ShellTest::ReadFile;
using ShellTest::WriteFile;

// The inodes of the registration files, in the order of Files().
std::vector<ino_t> Inodes(const CShellRegistration& reg)
{
    std::vector<ino_t> inodes;
    for (const CRegistrationFile& file : reg.Files()) {
        struct stat st {};
        stat(QFile::encodeName(QDir(reg.DataHome()).filePath(file.strPath)).constData(), &st);
        inodes.push_back(st.st_ino);
    }
    return inodes;
}

// Program folders that would break an unquoted or badly quoted command line.
const char* const kAwkwardFolders[] = {
    "plain",
    "with space",
    "quote\" and 'single'",
    "100% sure %f %U",
    "dollar $HOME and `date` and $(id)",
    "back\\slash\\n",
    "semi;colon & pipe | <angle> ~tilde #hash *star ?",
    "棋谱 程序",
};

class RegistrationTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString DataHome() const { return m_dir.filePath("data"); }
};

TEST_F(RegistrationTest, WritesTheFourFilesOnlyWhenMissingOrDifferent)
{
    const CShellRegistration reg(DataHome(), "/opt/karvo/bin/karvo");
    EXPECT_TRUE(reg.RegisterShellFileTypes());
    for (const char* path : {"applications/org.karvo.Karvo.desktop", "mime/packages/org.karvo.Karvo.xml",
                             "icons/hicolor/scalable/apps/org.karvo.Karvo.svg",
                             "icons/hicolor/scalable/mimetypes/application-x-karvo.svg"})
        EXPECT_TRUE(QFileInfo(QDir(DataHome()).filePath(path)).size() > 0) << path;

    const QString strMime = QDir(DataHome()).filePath("mime/packages/org.karvo.Karvo.xml");
    const QString strEntry = QDir(DataHome()).filePath(CShellRegistration::DesktopFilePath());
    const QByteArray entry = ReadFile(strEntry);
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/karvo/bin/karvo\" %f\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/karvo/bin/karvo\" -p %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-karvo;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=org.karvo.Karvo\n"));
    EXPECT_TRUE(ReadFile(strMime).contains("<glob pattern=\"*.krv\"/>"));

    // Nothing differs: nothing is written, not even the same bytes again
    // (a rewrite would give the files new inodes).
    const std::vector<ino_t> inodes = Inodes(reg);
    EXPECT_FALSE(reg.RegisterShellFileTypes());
    EXPECT_EQ(Inodes(reg), inodes);

    // A changed file is put back; the others are left alone.
    ASSERT_TRUE(WriteFile(strEntry, "[Desktop Entry]\nExec=/somewhere/else %f\n"));
    const std::vector<ino_t> changed = Inodes(reg);
    EXPECT_TRUE(reg.RegisterShellFileTypes());
    EXPECT_EQ(ReadFile(strEntry), entry);
    const std::vector<ino_t> after = Inodes(reg);
    EXPECT_EQ(std::vector<ino_t>(after.begin(), after.end() - 1),
              std::vector<ino_t>(changed.begin(), changed.end() - 1));
    EXPECT_NE(after.back(), changed.back());

    // The program moved: its entry follows it.
    EXPECT_TRUE(CShellRegistration(DataHome(), "/usr/games/karvo").RegisterShellFileTypes());
    EXPECT_TRUE(ReadFile(strEntry).contains("\nExec=\"/usr/games/karvo\" %f\n"));
}

TEST_F(RegistrationTest, AFolderThatCannotBeWrittenIsSkippedSilently)
{
    // "applications" is a file, so the desktop entry cannot be written.
    ASSERT_TRUE(WriteFile(QDir(DataHome()).filePath("applications"), "not a folder"));
    const CShellRegistration reg(DataHome(), "/opt/karvo");
    EXPECT_TRUE(reg.RegisterShellFileTypes());   // the MIME package and the icons went in
    EXPECT_FALSE(QFileInfo(QDir(DataHome()).filePath("applications")).isDir());
    EXPECT_TRUE(QFile::exists(QDir(DataHome()).filePath("mime/packages/org.karvo.Karvo.xml")));

    // No data folder to be had at all.
    ASSERT_TRUE(WriteFile(m_dir.filePath("blocked"), "file"));
    EXPECT_FALSE(CShellRegistration(m_dir.filePath("blocked"), "/opt/karvo").RegisterShellFileTypes());
}

TEST_F(RegistrationTest, UnregisterRemovesWhatRegisterWrote)
{
    const CShellRegistration reg(DataHome(), "/opt/karvo");
    ASSERT_TRUE(reg.RegisterShellFileTypes());
    const QString strOther = QDir(DataHome()).filePath("applications/other.desktop");
    ASSERT_TRUE(WriteFile(strOther, "[Desktop Entry]\n"));
    EXPECT_TRUE(reg.UnregisterShellFileTypes());
    for (const CRegistrationFile& file : reg.Files())
        EXPECT_FALSE(QFile::exists(QDir(DataHome()).filePath(file.strPath))) << file.strPath.toStdString();
    EXPECT_TRUE(QFile::exists(strOther));
    EXPECT_FALSE(reg.UnregisterShellFileTypes());
}

// With a registration file's name linked to another program's file, or held
// by a pipe or a folder, that name is left as it is and the others are written.
TEST_F(RegistrationTest, NamesHeldByLinksOrOtherFilesAreLeftAlone)
{
    const CShellRegistration reg(DataHome(), "/opt/karvo");
    const std::vector<CRegistrationFile> files = reg.Files();
    const QDir home(DataHome());
    for (std::size_t nHeld = 0; nHeld < files.size(); ++nHeld) {
        SCOPED_TRACE(files[nHeld].strPath.toStdString());
        QDir(DataHome()).removeRecursively();
        const QString strVictim = m_dir.filePath("other program's file");
        ASSERT_TRUE(WriteFile(strVictim, "theirs"));
        const QString strHeld = home.filePath(files[nHeld].strPath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strHeld).absolutePath()));
        ASSERT_EQ(symlink(QFile::encodeName(strVictim).constData(), QFile::encodeName(strHeld).constData()), 0);

        EXPECT_TRUE(reg.RegisterShellFileTypes());
        EXPECT_EQ(ReadFile(strVictim), "theirs");
        EXPECT_TRUE(QFileInfo(strHeld).isSymLink());
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (i != nHeld) {
                EXPECT_EQ(ReadFile(home.filePath(files[i].strPath)), files[i].content) << files[i].strPath.toStdString();
            }
        }
        // Nor does removing the registration take the link away.
        EXPECT_TRUE(reg.UnregisterShellFileTypes());
        EXPECT_TRUE(QFileInfo(strHeld).isSymLink());
        EXPECT_EQ(ReadFile(strVictim), "theirs");
    }

    // A pipe under the desktop entry's name is never opened (that would
    // block), a folder never replaced.
    QDir(DataHome()).removeRecursively();
    const QString strEntry = home.filePath(CShellRegistration::DesktopFilePath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strEntry).absolutePath()));
    ASSERT_EQ(mkfifo(QFile::encodeName(strEntry).constData(), 0600), 0);
    const QString strIcon = home.filePath(files[1].strPath);
    ASSERT_TRUE(QDir().mkpath(strIcon));
    EXPECT_TRUE(reg.RegisterShellFileTypes());
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(strEntry).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(strIcon).isDir());
    EXPECT_EQ(ReadFile(home.filePath(files[0].strPath)), files[0].content);
}

TEST_F(RegistrationTest, AFileOfAnotherUserIsLeftAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const CShellRegistration reg(DataHome(), "/opt/karvo");
    const QString strEntry = QDir(DataHome()).filePath(CShellRegistration::DesktopFilePath());
    ASSERT_TRUE(WriteFile(strEntry, "[Desktop Entry]\nName=theirs\n"));
    ASSERT_EQ(chown(QFile::encodeName(strEntry).constData(), 65534, 65534), 0);
    reg.RegisterShellFileTypes();
    EXPECT_EQ(ReadFile(strEntry), "[Desktop Entry]\nName=theirs\n");
    EXPECT_FALSE(reg.UnregisterShellFileTypes() && !QFileInfo::exists(strEntry));
    EXPECT_TRUE(QFileInfo::exists(strEntry));
}

TEST_F(RegistrationTest, RemovesOnlyCopiesItWroteForTheProgramsItIsAskedAbout)
{
    const QDir home(DataHome());
    const QString strEntry = home.filePath(CShellRegistration::DesktopFilePath());
    const auto isOld = [](const QString& strProgram) { return strProgram == "/old/karvo"; };

    // Written for /old/karvo: all of it goes.
    ASSERT_TRUE(CShellRegistration(DataHome(), "/old/karvo").RegisterShellFileTypes());
    const CShellRegistration reg(DataHome(), "/usr/games/karvo");
    EXPECT_TRUE(reg.RemoveEarlierCopies(isOld));
    for (const CRegistrationFile& file : reg.Files())
        EXPECT_FALSE(QFileInfo::exists(home.filePath(file.strPath))) << file.strPath.toStdString();
    EXPECT_FALSE(reg.RemoveEarlierCopies(isOld));

    // Written for another program: its entry stays, the shared files go.
    ASSERT_TRUE(CShellRegistration(DataHome(), "/home/me/karvo").RegisterShellFileTypes());
    EXPECT_TRUE(reg.RemoveEarlierCopies(isOld));
    EXPECT_TRUE(QFileInfo::exists(strEntry));

    // Edited by the user: not what was written, so it stays, and so does a
    // changed icon.
    QByteArray edited = ReadFile(strEntry).replace("/home/me/karvo", "/old/karvo") + "NoDisplay=true\n";
    ASSERT_TRUE(WriteFile(strEntry, edited));
    const QString strIcon = home.filePath(reg.Files()[1].strPath);
    ASSERT_TRUE(WriteFile(strIcon, "<svg/>"));
    EXPECT_FALSE(reg.RemoveEarlierCopies(isOld));
    EXPECT_EQ(ReadFile(strEntry), edited);
    EXPECT_EQ(ReadFile(strIcon), "<svg/>");
}

TEST(DesktopExec, TheProgramIsReadBackFromWhatIsWritten)
{
    for (const char* szFolder : kAwkwardFolders) {
        const QString strProgram = "/x/" + QString::fromUtf8(szFolder) + "/karvo";
        for (const bool bQuote : {false, true})
            EXPECT_EQ(DesktopExecProgram(DesktopStringValue(DesktopExecArgument(strProgram, bQuote)) + " -p %f"),
                      strProgram) << szFolder;
        const CShellRegistration reg("/data", strProgram);
        EXPECT_EQ(DesktopEntryProgram(reg.Files().back().content), strProgram) << szFolder;
    }
    EXPECT_EQ(DesktopExecProgram("karvo %f"), "karvo");
    EXPECT_EQ(DesktopExecProgram("\"karvo\""), "karvo");
    for (const char* szBad : {"", "\"/unterminated %f", "\"/a\"b %f", "bad\\q"})
        EXPECT_EQ(DesktopExecProgram(szBad), std::nullopt) << szBad;
    // Only the main group's Exec counts.
    EXPECT_EQ(DesktopEntryProgram("[Desktop Action print]\nExec=/evil\n[Desktop Entry]\nName=K\nExec = /good %f\n"),
              "/good");
    EXPECT_EQ(DesktopEntryProgram("[Desktop Entry]\nName=K\n"), std::nullopt);
}

TEST(DesktopExec, QuotesAndEscapesAsTheDesktopEntryRulesSay)
{
    EXPECT_EQ(DesktopExecArgument("/usr/bin/karvo"), "/usr/bin/karvo");
    EXPECT_EQ(DesktopExecArgument("/usr/bin/karvo", true), "\"/usr/bin/karvo\"");
    EXPECT_EQ(DesktopExecArgument("/a b/k"), "\"/a b/k\"");
    EXPECT_EQ(DesktopExecArgument("/100%/k"), "/100%%/k");
    EXPECT_EQ(DesktopExecArgument("/a \"q\" $x `c` \\/k"), "\"/a \\\"q\\\" \\$x \\`c\\` \\\\/k\"");
    EXPECT_EQ(DesktopExecArgument(""), "\"\"");
    // The string level on top: a backslash once more, line breaks as \n.
    EXPECT_EQ(DesktopStringValue("\"/a\\\\b\"\n\t x"), "\"/a\\\\\\\\b\"\\n\\t x");
    EXPECT_EQ(DesktopStringValue(" lead"), "\\slead");
}

TEST_F(RegistrationTest, TheDesktopEntryIsValidForAwkwardProgramPaths)
{
    const QString strValidate = QStandardPaths::findExecutable("desktop-file-validate");
    if (strValidate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    for (const char* szFolder : kAwkwardFolders) {
        const QString strProgram = m_dir.filePath(QString::fromUtf8(szFolder) + "/karvo");
        const CShellRegistration reg(DataHome(), strProgram);
        reg.RegisterShellFileTypes();
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(strValidate, {QDir(DataHome()).filePath(CShellRegistration::DesktopFilePath())});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << szFolder << "\n" << validate.readAll().toStdString();
    }
}

// The real consumer: a desktop launcher starts the program of the entry with
// a game, and the program must receive exactly its own path and that file.
TEST_F(RegistrationTest, ALauncherPassesExactlyTheProgramAndTheFile)
{
    const QString strGio = QStandardPaths::findExecutable("gio");
    if (strGio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString strArgs = m_dir.filePath("args");
    const QString strGame = m_dir.filePath("my \"game\" 100% $x.krv");
    ASSERT_TRUE(WriteFile(strGame, QByteArray(2, '\0')));
    for (const char* szFolder : kAwkwardFolders) {
        const QString strProgram = m_dir.filePath(QString::fromUtf8(szFolder) + "/karvo");
        // The stand-in program writes what it was given, one argument per line.
        ASSERT_TRUE(WriteFile(strProgram, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$KARVO_ARGS\"\n"));
        QFile::setPermissions(strProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(strArgs);
        const CShellRegistration reg(DataHome(), strProgram);
        reg.RegisterShellFileTypes();

        QProcess gio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KARVO_ARGS", strArgs);
        gio.setProcessEnvironment(env);
        gio.start(strGio, {"launch", QDir(DataHome()).filePath(CShellRegistration::DesktopFilePath()), strGame});
        ASSERT_TRUE(gio.waitForFinished(30000));
        // GLib looks the program up before it turns "%%" back into "%", so it
        // declines an entry for a program under such a folder: nothing runs,
        // which is safe, if not useful. Any other launch must be exact.
        const bool bMayDecline = QString::fromUtf8(szFolder).contains('%') && gio.exitCode() != 0;
        for (int i = 0; i < 100 && !bMayDecline && !QFile::exists(strArgs); ++i)
            QThread::msleep(50);
        QThread::msleep(50);
        if (bMayDecline)
            EXPECT_FALSE(QFile::exists(strArgs)) << szFolder;
        else
            EXPECT_EQ(QString::fromUtf8(ReadFile(strArgs)), strProgram + "\n" + strGame + "\n") << szFolder;
    }
}

TEST_F(RegistrationTest, TheMimeDatabaseKnowsKrvFilesAfterARefresh)
{
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    // The user's data folder comes from XDG_DATA_HOME, as the tools expect.
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    const CShellRegistration reg = CShellRegistration::ForCurrentUser();
    EXPECT_EQ(reg.DataHome(), DataHome());
    ASSERT_TRUE(reg.RegisterShellFileTypes());
    reg.RefreshDatabases(true);
    qputenv("XDG_DATA_HOME", oldDataHome);
    EXPECT_TRUE(ReadFile(QDir(DataHome()).filePath("mime/globs2")).contains("application/x-karvo:*.krv"));
    EXPECT_TRUE(QFile::exists(QDir(DataHome()).filePath("mime/application/x-karvo.xml")));
}

} // namespace
