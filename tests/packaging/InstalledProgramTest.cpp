#include "PackagingTestSupport.h"

#include "app/shell/ShellRegistration.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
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
            if (strFile == "recently-used.xbel")
                continue;   // the desktop's list of recent files, which the opened game joins
            else if (strFile.startsWith("applications/") ? strFile.endsWith(".desktop")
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
    // Qt's note that offscreen windows keep no size hints is no news to whoever chose offscreen.
    EXPECT_FALSE(program.readAllStandardError().contains("propagateSizeHints"));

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

// Installed system-wide and started with a PATH that lacks its folder (root's,
// sudo's secure_path): the user's data folder gets no registration at all,
// which would outlive the package and point at a missing program.
TEST_F(InstalledProgramTest, WritesNothingPerUserWhateverThePath)
{
    m_env.insert("XDG_DATA_DIRS", Staged("share"));
    m_env.insert("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
    // A start that prints to a picture registers before it ends, as every start does.
    const QString strPicture = m_dir.filePath("board.png");
    const CToolRun run = RunTool(Staged("games/karvo"), {"-pt", m_strGame, strPicture, "driver", "port"}, m_env, 60000);
    ASSERT_TRUE(run.bFinished) << "did not end by itself: " << run.err.toStdString();
    EXPECT_EQ(run.nExitCode, 0) << run.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(strPicture));
    EXPECT_EQ(RegistrationWritten(), std::set<QString>{});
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

// The installed program on a real X server (Xvfb, no window manager), as a
// desktop session runs it.
class InstalledProgramOnXTest : public InstalledProgramTest
{
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString strXvfb = QStandardPaths::findExecutable("Xvfb");
        m_strXwininfo = QStandardPaths::findExecutable("xwininfo");
        m_strXprop = QStandardPaths::findExecutable("xprop");
        if (strXvfb.isEmpty() || m_strXwininfo.isEmpty() || m_strXprop.isEmpty())
            GTEST_SKIP() << "needs Xvfb, xwininfo and xprop";
        // Xvfb picks a free display and writes its number to the descriptor named.
        m_xvfb.start(strXvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
        ASSERT_TRUE(m_xvfb.waitForStarted(10000));
        QByteArray number;
        const QDeadlineTimer deadline(30000);
        while (!number.endsWith('\n') && !deadline.hasExpired() && m_xvfb.waitForReadyRead(deadline.remainingTime()))
            number += m_xvfb.readAllStandardOutput();
        ASSERT_TRUE(number.endsWith('\n')) << "Xvfb did not start: " << m_xvfb.readAllStandardError().toStdString();
        m_env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
        m_env.insert("QT_QPA_PLATFORM", "xcb");
        // A bus address that is refused at once: with none at all and a display
        // set, D-Bus would launch a bus by forking the program from inside Qt's
        // set-up, and under the sanitizers that child can hang on a lock held
        // at the fork, the window never coming.
        m_env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir.filePath("no-bus"));

        m_program.setProcessEnvironment(m_env);
        m_program.start(Staged("games/karvo"), {m_strGame});
        ASSERT_TRUE(m_program.waitForStarted(10000));
        m_strWindow = WaitForMainWindow();
        ASSERT_FALSE(m_strWindow.isEmpty()) << "no main window: " << m_program.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        for (QProcess* pProcess : {&m_program, &m_xvfb}) {
            if (pProcess->state() != QProcess::NotRunning) {
                pProcess->kill();
                pProcess->waitForFinished();
            }
        }
    }

    // The id of the program's main window (its title names Karvo 1.1), once
    // it is mapped; empty when it does not come.
    QString WaitForMainWindow()
    {
        const QRegularExpression window(R"(^\s*(0x[0-9a-f]+) "[^"]*Karvo1\.1[^"]*":)");
        // The title is Chinese: xwininfo prints it only in a UTF-8 locale.
        QProcessEnvironment env = m_env;
        env.insert("LC_ALL", "C.UTF-8");
        for (const QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(50)) {
            if (m_program.state() != QProcess::Running)
                return {};
            const CToolRun tree = RunTool(m_strXwininfo, {"-root", "-tree"}, env);
            for (const QString& strLine : QString::fromUtf8(tree.out).split('\n')) {
                const QRegularExpressionMatch match = window.match(strLine);
                if (match.hasMatch())
                    return match.captured(1);
            }
        }
        return {};
    }

    // The files the running program has mapped: its libraries, plugins,
    // fonts and translations.
    std::set<QString> MappedFiles() const
    {
        std::set<QString> files;
        const QString strMaps = QString::fromUtf8(ReadAll(QStringLiteral("/proc/%1/maps").arg(m_program.processId())));
        for (const QString& strLine : strMaps.split('\n', Qt::SkipEmptyParts)) {
            const QString strPath = strLine.section(' ', 5).trimmed();
            if (strPath.startsWith('/'))
                files.insert(strPath);
        }
        return files;
    }

    QProcess m_xvfb;
    QProcess m_program;
    QString m_strXwininfo;
    QString m_strXprop;
    QString m_strWindow;
};

// Docks and window managers on X tie a window to its desktop entry by the
// entry's StartupWMClass and the window's WM_CLASS.
TEST_F(InstalledProgramOnXTest, TheWindowsClassIsTheOneItsDesktopEntryNames)
{
    const CToolRun prop = RunTool(m_strXprop, {"-id", m_strWindow, "WM_CLASS"}, m_env);
    ASSERT_EQ(prop.nExitCode, 0) << prop.err.toStdString();
    // WM_CLASS(STRING) = "instance", "class"
    const QRegularExpressionMatch wmClass =
        QRegularExpression(R"re(WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)")re").match(QString::fromUtf8(prop.out));
    ASSERT_TRUE(wmClass.hasMatch()) << prop.out.toStdString();

    const QStringList entry = QString::fromUtf8(ReadAll(Staged("share/applications/" + kAppId + ".desktop"))).split('\n');
    const QStringList startupClass = entry.filter(QRegularExpression("^StartupWMClass="));
    ASSERT_EQ(startupClass.size(), 1) << entry.join('\n').toStdString();
    EXPECT_EQ(startupClass.front().toStdString(), "StartupWMClass=" + wmClass.captured(2).toStdString());
    EXPECT_EQ(wmClass.captured(1).toStdString(), "karvo");   // the program file's name
}

// What the program loads at run time without linking it, the package must
// bring: every Qt plugin and translation it has open, and its Chinese font,
// come from packages the .deb names.
TEST_F(InstalledProgramOnXTest, ThePackageDependsOnWhatTheProgramLoads)
{
    KARVO_FIND_TOOL_OR_SKIP(strCpack, "cpack");
    KARVO_FIND_TOOL_OR_SKIP(strShlibdeps, "dpkg-shlibdeps");
    KARVO_FIND_TOOL_OR_SKIP(strDpkgDeb, "dpkg-deb");
    KARVO_FIND_TOOL_OR_SKIP(strDpkg, "dpkg");
    QTemporaryDir dir;
    QString strError;
    const QString strDeb = MakeDeb(strCpack, dir.path(), strError);
    ASSERT_FALSE(strDeb.isEmpty()) << strError.toStdString();
    const CToolRun info = RunTool(strDpkgDeb, {"--field", strDeb, "Depends"});
    ASSERT_EQ(info.nExitCode, 0) << info.err.toStdString();
    const std::set<QString> depends = PackagesNamed(QString::fromUtf8(info.out));

    // The packages owning each file, asked once per file.
    std::map<QString, std::set<QString>> ownersOf;
    const auto askOwners = [&](const QStringList& files) {
        QStringList unasked;
        for (const QString& strFile : files)
            if (!ownersOf.count(strFile))
                unasked << strFile;
        if (unasked.isEmpty())
            return;
        for (const QString& strFile : unasked)
            ownersOf[strFile] = {};   // installed by hand unless dpkg names an owner
        // "package[:arch][, package...]: path" for each file a package owns.
        const CToolRun owners = RunTool(strDpkg, QStringList{"-S"} + unasked);
        for (const QString& strLine : QString::fromUtf8(owners.out).split('\n', Qt::SkipEmptyParts)) {
            const qsizetype nColon = strLine.indexOf(": /");
            if (nColon > 0)
                ownersOf[strLine.mid(nColon + 2)] = PackagesNamed(strLine.left(nColon));
        }
    };
    const auto named = [&](const QString& strFile) {
        const std::set<QString>& packages = ownersOf[strFile];
        return std::any_of(packages.begin(), packages.end(), [&](const QString& strPackage) { return depends.count(strPackage) > 0; });
    };
    const auto runtimeLoaded = [](const std::set<QString>& files) {
        QStringList loaded;
        for (const QString& strFile : files)
            if (strFile.contains("/qt6/plugins/") || strFile.contains("/qt6/translations/") || strFile.contains("/fonts/"))
                loaded << strFile;
        return loaded;
    };

    // Waits for the window icon's SVG plugin and for a font of a package the
    // .deb names (the board's Chinese texts): Latin text may map another font
    // first, so any font alone is no sign the texts are laid out.
    QStringList loaded;
    bool bSvg = false;
    bool bFontOfOurs = false;
    for (const QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(50)) {
        loaded = runtimeLoaded(MappedFiles());
        askOwners(loaded);
        bSvg = std::any_of(loaded.begin(), loaded.end(), [](const QString& f) { return f.contains("/imageformats/libqsvg.so"); });
        bFontOfOurs = std::any_of(loaded.begin(), loaded.end(), [&](const QString& f) { return f.contains("/fonts/") && named(f); });
        if (bSvg && bFontOfOurs)
            break;
    }
    ASSERT_TRUE(bSvg) << "the window icon's SVG plugin was never loaded";

    // A file no package owns was installed by hand: nothing to judge.
    for (const QString& strFile : loaded) {
        if (!strFile.contains("/fonts/") && !ownersOf[strFile].empty()) {
            EXPECT_TRUE(named(strFile)) << strFile.toStdString() << " comes from a package the .deb does not name";
        }
    }
    EXPECT_TRUE(bFontOfOurs) << "no font the program uses comes from a package the .deb names";
}

} // namespace
