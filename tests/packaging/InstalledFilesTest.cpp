#include "PackagingTestSupport.h"

#include "app/shell/PackagingData.h"
#include "app/shell/ShellRegistration.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace PackagingTest;

namespace {

std::set<QString> ExpectedFiles()
{
    std::set<QString> files = {
        "share/applications/" + kAppId + ".desktop",
        "share/mime/packages/" + kAppId + ".xml",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/man/man6/karvo.6.gz",
        "share/doc/karvo/copyright",
        "share/doc/karvo/changelog.gz",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-karvo.svg",
    };
    for (int nSize : kIconSizes) {
        const QString strDir = QStringLiteral("share/icons/hicolor/%1x%1/").arg(nSize);
        files.insert(strDir + "apps/" + kAppId + ".png");
        files.insert(strDir + "mimetypes/application-x-karvo.png");
    }
    if (KARVO_HAS_PROGRAM) {
        files.insert("games/karvo");
        files.insert("lib/karvo/plugins/karvo-print.so");
    }
    return files;
}

// The lines of a desktop entry or other text file.
QStringList Lines(const QByteArray& content)
{
    return QString::fromUtf8(content).split('\n');
}

// The one element text of an XML file matching the pattern's first group.
QStringList Captures(const QByteArray& content, const QString& strPattern)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(strPattern).globalMatch(QString::fromUtf8(content));
    while (it.hasNext())
        found << it.next().captured(1);
    return found;
}

TEST(StagedInstall, HoldsEveryFileAndNothingElse)
{
    const std::set<QString> files = FilesUnder(Staged(""));
    const std::set<QString> expected = ExpectedFiles();
    for (const QString& strFile : expected)
        EXPECT_TRUE(files.count(strFile)) << "missing: " << strFile.toStdString();
    for (const QString& strFile : files)
        EXPECT_TRUE(expected.count(strFile)) << "not expected: " << strFile.toStdString();
    if (KARVO_HAS_PROGRAM) {
        EXPECT_TRUE(QFileInfo(Staged("games/karvo")).isExecutable());
        // A module to load, not a program to run.
        EXPECT_FALSE(QFileInfo(Staged("lib/karvo/plugins/karvo-print.so")).isExecutable());
    }
}

TEST(StagedInstall, IconsAreRenderedAtTheirSizes)
{
    for (const QString& strName : {"apps/" + kAppId, QStringLiteral("mimetypes/application-x-karvo")}) {
        for (int nSize : kIconSizes) {
            const QString strPath = Staged(QStringLiteral("share/icons/hicolor/%1x%1/%2.png").arg(nSize).arg(strName));
            const QImage image(strPath);
            ASSERT_FALSE(image.isNull()) << strPath.toStdString();
            EXPECT_EQ(image.size(), QSize(nSize, nSize)) << strPath.toStdString();
            // A picture, not an empty square: opaque pixels of more than one colour.
            std::set<QRgb> colours;
            for (int y = 0; y < nSize; ++y)
                for (int x = 0; x < nSize; ++x)
                    if (qAlpha(image.pixel(x, y)) == 255)
                        colours.insert(image.pixel(x, y));
            EXPECT_GE(colours.size(), 3u) << strPath.toStdString();
        }
    }
    // The program icon is the yellow square with red and blue letters.
    const QImage icon(Staged("share/icons/hicolor/256x256/apps/" + kAppId + ".png"));
    EXPECT_EQ(icon.pixelColor(128, 24), QColor(0xff, 0xff, 0x00));
}

TEST(StagedInstall, DesktopEntryIsValidAndOpensAndPrintsKrvFiles)
{
    KARVO_FIND_TOOL_OR_SKIP(strValidate, "desktop-file-validate");
    const QString strEntry = Staged("share/applications/" + kAppId + ".desktop");
    const CToolRun run = RunTool(strValidate, {strEntry});
    ASSERT_TRUE(run.bFinished);
    EXPECT_EQ(run.nExitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out + run.err, QByteArray()) << "hints or warnings";

    const QStringList lines = Lines(ReadAll(strEntry));
    for (const char* szLine : {"Exec=\"karvo\" %f", "TryExec=karvo", "Actions=print;",
                               "Exec=\"karvo\" -p %f", "MimeType=application/x-karvo;",
                               "Categories=Game;BoardGame;", "Icon=org.karvo.Karvo", "Type=Application"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(szLine))) << szLine;
    EXPECT_TRUE(lines.contains("[Desktop Action print]"));
}

TEST(StagedInstall, MetainfoIsValidAndDescribesThisProgram)
{
    KARVO_FIND_TOOL_OR_SKIP(strAppstream, "appstreamcli");
    const QString strMetainfo = Staged("share/metainfo/" + kAppId + ".metainfo.xml");
    const CToolRun run = RunTool(strAppstream, {"validate", "--no-net", "--pedantic", strMetainfo});
    ASSERT_TRUE(run.bFinished);
    EXPECT_EQ(run.nExitCode, 0) << run.out.toStdString() << run.err.toStdString();

    const QByteArray metainfo = ReadAll(strMetainfo);
    EXPECT_EQ(Captures(metainfo, "<id>([^<]*)</id>"), QStringList{kAppId});
    EXPECT_EQ(Captures(metainfo, "<launchable type=\"desktop-id\">([^<]*)</launchable>"),
              QStringList{kAppId + ".desktop"});
    EXPECT_EQ(Captures(metainfo, "<mediatype>([^<]*)</mediatype>"), QStringList{kMimeType});
    EXPECT_EQ(Captures(metainfo, "<release version=\"([^\"]*)\""), QStringList{KARVO_VERSION});
    EXPECT_EQ(Captures(metainfo, "<content_rating type=\"([^\"]*)\""), QStringList{"oars-1.1"});
}

// A system install and a user's registration name the same files, so the
// user's copy replaces the installed one instead of standing beside it.
TEST(StagedInstall, AgreesWithThePerUserRegistration)
{
    EXPECT_EQ(QString::fromLatin1(Packaging::kAppId), kAppId);
    EXPECT_EQ(QString::fromLatin1(CShellRegistration::kMimeType), kMimeType);

    // For the program as the installed entry names it, the same bytes.
    QTemporaryDir dir;
    for (const CRegistrationFile& file : CShellRegistration(dir.path(), "karvo").Files())
        EXPECT_EQ(ReadAll(Staged("share/" + file.strPath)), file.content) << file.strPath.toStdString();

    // For a program elsewhere, only where it is.
    const QString strInstalled = Staged("share/" + CShellRegistration::DesktopFilePath());
    QStringList installed = Lines(ReadAll(strInstalled));
    QStringList user;
    for (const CRegistrationFile& file : CShellRegistration(dir.path(), "/opt/k/karvo").Files())
        if (file.strPath == CShellRegistration::DesktopFilePath())
            user = Lines(file.content);
    ASSERT_EQ(user.size(), installed.size());
    int nDiffering = 0;
    for (qsizetype i = 0; i < user.size(); ++i) {
        if (user[i] == installed[i])
            continue;
        ++nDiffering;
        EXPECT_TRUE(user[i].startsWith("Exec=\"/opt/k/karvo\"") || user[i] == "TryExec=/opt/k/karvo")
            << user[i].toStdString();
    }
    EXPECT_EQ(nDiffering, 3);   // TryExec, Exec and the print action's Exec

    const QByteArray mime = ReadAll(Staged("share/mime/packages/" + kAppId + ".xml"));
    EXPECT_EQ(Captures(mime, "<mime-type type=\"([^\"]*)\""), QStringList{kMimeType});
    EXPECT_EQ(Captures(mime, "<glob pattern=\"([^\"]*)\""), QStringList{"*.krv"});
    EXPECT_EQ(Captures(mime, "<icon name=\"([^\"]*)\""), QStringList{"application-x-karvo"});
}

// The lines of "gio mime" under a heading such as "Registered applications:".
QStringList ListedUnder(const QByteArray& out, const QString& strHeading)
{
    QStringList listed;
    bool bIn = false;
    for (const QString& strLine : QString::fromUtf8(out).split('\n')) {
        if (!strLine.startsWith('\t'))
            bIn = strLine == strHeading;
        else if (bIn)
            listed << strLine.trimmed();
    }
    return listed;
}

// What the desktop makes of the install alone, and of the install with a
// user's registration on top: one program for .krv files, the user's entry in
// front. The databases are built as the package's triggers and the
// registration build them.
TEST(StagedInstall, TheDesktopSeesOneProgramWithBothInstalled)
{
    KARVO_FIND_TOOL_OR_SKIP(strUpdateMime, "update-mime-database");
    KARVO_FIND_TOOL_OR_SKIP(strUpdateDesktop, "update-desktop-database");
    KARVO_FIND_TOOL_OR_SKIP(strGio, "gio");
    QTemporaryDir dir;
    const QDir root(dir.path());
    // A copy of the installed share folder, so the stage stays as installed.
    for (const QString& strFile : FilesUnder(Staged("share")))
        ASSERT_TRUE(WriteAll(root.filePath("system/" + strFile), ReadAll(Staged("share/" + strFile))));
    ASSERT_EQ(RunTool(strUpdateMime, {root.filePath("system/mime")}).nExitCode, 0);
    ASSERT_EQ(RunTool(strUpdateDesktop, {root.filePath("system/applications")}).nExitCode, 0);

    // Stand-ins for the installed program (on PATH) and the user's, saying
    // which of them the desktop started.
    const QString strRan = root.filePath("ran");
    const QString strUserProgram = root.filePath("elsewhere/karvo");
    for (const QString& strProgram : {root.filePath("bin/karvo"), strUserProgram}) {
        const QByteArray which = strProgram == strUserProgram ? "user" : "system";
        ASSERT_TRUE(WriteAll(strProgram, "#!/bin/sh\necho " + which + " \"$@\" > \"$KARVO_RAN\"\n"));
        QFile::setPermissions(strProgram, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString strGame = root.filePath("game.krv");
    ASSERT_TRUE(WriteAll(strGame, QByteArray(2, '\0')));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", root.filePath("user"));
    env.insert("XDG_DATA_DIRS", root.filePath("system"));
    env.insert("XDG_CONFIG_HOME", root.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", root.filePath("config-dirs"));
    env.insert("PATH", root.filePath("bin") + ":" + env.value("PATH"));
    env.insert("KARVO_RAN", strRan);
    const auto openGame = [&]() {
        QFile::remove(strRan);
        const CToolRun run = RunTool(strGio, {"open", strGame}, env);
        for (int i = 0; i < 100 && !QFile::exists(strRan); ++i)
            QThread::msleep(50);
        QThread::msleep(50);
        return QString::fromUtf8(ReadAll(strRan) + run.err).trimmed();
    };

    const CToolRun type = RunTool(strGio, {"info", "-a", "standard::content-type", strGame}, env);
    EXPECT_TRUE(type.out.contains("standard::content-type: application/x-karvo"))
        << type.out.toStdString() << type.err.toStdString();
    EXPECT_EQ(openGame(), "system " + strGame);

    const CShellRegistration user(root.filePath("user"), strUserProgram);
    ASSERT_TRUE(user.RegisterShellFileTypes());
    user.RefreshDatabases(true);
    const CToolRun apps = RunTool(strGio, {"mime", kMimeType}, env);
    EXPECT_EQ(ListedUnder(apps.out, "Registered applications:"), QStringList{kAppId + ".desktop"})
        << apps.out.toStdString();
    EXPECT_EQ(openGame(), "user " + strGame);
}

// The changelog's newest entry is this version, in Debian's format, and the
// copyright file is in Debian's machine-readable format.
TEST(StagedInstall, ChangelogAndCopyrightDescribeThisRelease)
{
    KARVO_FIND_TOOL_OR_SKIP(strParse, "dpkg-parsechangelog");
    QTemporaryDir dir;
    const CToolRun unzip = RunTool("gzip", {"-dc", Staged("share/doc/karvo/changelog.gz")});
    ASSERT_EQ(unzip.nExitCode, 0) << unzip.err.toStdString();
    ASSERT_TRUE(WriteAll(dir.filePath("changelog"), unzip.out));
    const CToolRun entry = RunTool(strParse, {"-l", dir.filePath("changelog")});
    ASSERT_EQ(entry.nExitCode, 0) << entry.err.toStdString();
    EXPECT_EQ(entry.err, QByteArray());
    EXPECT_EQ(ControlField(entry.out, "Source"), "karvo");
    EXPECT_EQ(ControlField(entry.out, "Version"), KARVO_VERSION);

    const QStringList copyright = Lines(ReadAll(Staged("share/doc/karvo/copyright")));
    ASSERT_FALSE(copyright.isEmpty());
    EXPECT_EQ(copyright.front(), "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    for (const char* szField : {"Upstream-Name: Karvo", "Files: *"})
        EXPECT_TRUE(copyright.contains(QString::fromUtf8(szField))) << szField;
    EXPECT_EQ(copyright.filter(QRegularExpression("^License: \\S+$")).size(), 1);
}

// Free software under the GNU GPL, version 3 or later, said the same way
// everywhere: the copyright file, the software centres' metadata and the
// licence's full text beside the sources.
TEST(StagedInstall, TheLicenceIsTheGplVersionThreeOrLater)
{
    const QStringList copyright = Lines(ReadAll(Staged("share/doc/karvo/copyright")));
    EXPECT_EQ(copyright.filter(QRegularExpression("^License: ")), QStringList{"License: GPL-3+"});
    EXPECT_TRUE(copyright.contains(" License version 3 can be found in \"/usr/share/common-licenses/GPL-3\"."));
    const QByteArray metainfo = ReadAll(Staged("share/metainfo/" + kAppId + ".metainfo.xml"));
    EXPECT_TRUE(metainfo.contains("<project_license>GPL-3.0-or-later</project_license>"));
    const QByteArray copying = ReadAll(QStringLiteral(KARVO_SOURCE_DIR "/COPYING"));
    EXPECT_TRUE(copying.startsWith("                    GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"));
    if (QFileInfo::exists("/usr/share/common-licenses/GPL-3")) {
        EXPECT_EQ(copying, ReadAll("/usr/share/common-licenses/GPL-3"));
    }
}

TEST(ManPage, RendersWithoutWarningsAndListsTheCommandLine)
{
    KARVO_FIND_TOOL_OR_SKIP(strMan, "man");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "80");
    env.insert("LC_ALL", "C.UTF-8");
    const CToolRun run = RunTool(strMan, {"--warnings", "-E", "UTF-8", "-l", Staged("share/man/man6/karvo.6.gz")}, env);
    ASSERT_TRUE(run.bFinished);
    EXPECT_EQ(run.nExitCode, 0);
    EXPECT_EQ(run.err, QByteArray());
    const QString strPage = QString::fromUtf8(run.out);
    EXPECT_TRUE(strPage.startsWith("KARVO(6)")) << strPage.left(200).toStdString();
    EXPECT_TRUE(strPage.contains("Karvo " KARVO_VERSION));
    for (const char* szForm : {"karvo [game.krv]", "-p | /p game.krv", "-pt | /pt game.krv printer [driver port]",
                               "-dde | /dde", "-Unregister | /Unregister | -Unregserver | /Unregserver",
                               "-Embedding | /Embedding | -Automation | /Automation", ".pdf", ".png"})
        EXPECT_TRUE(strPage.contains(QString::fromUtf8(szForm))) << szForm;
}

// In the C locale (no Chinese on the terminal) the page still renders without
// a warning, and every Chinese name keeps its place: in pinyin, beside its
// English gloss; in UTF-8 as the program shows it.
TEST(ManPage, ChineseNamesSurviveInTheCLocale)
{
    KARVO_FIND_TOOL_OR_SKIP(strMan, "man");
    struct Name
    {
        const char* pszChinese;
        const char* pszPinyin;
        const char* pszGloss;
    };
    const Name names[] = {{"打谱", "Da Pu", "Review"},
                          {"禁手!", "Jin Shou!", "a forbidden move"},
                          {"黑", "Hei", "black"},
                          {"白", "Bai", "white"},
                          {"花", "Hua", "the third colour"},
                          {"单官", "Dan Guan", "neutral points"}};
    for (const char* pszLocale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(pszLocale);
        const bool bUtf8 = QByteArray(pszLocale).endsWith("UTF-8");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MANWIDTH", "200");   // no name broken over two lines
        env.insert("LC_ALL", pszLocale);
        env.insert("LANG", pszLocale);
        const CToolRun run = RunTool(strMan, {"--warnings", "-l", Staged("share/man/man6/karvo.6.gz")}, env);
        ASSERT_TRUE(run.bFinished);
        EXPECT_EQ(run.nExitCode, 0);
        EXPECT_EQ(run.err, QByteArray());
        const QString strPage = QString::fromUtf8(run.out);
        for (const Name& name : names) {
            const QString strShown = QString::fromUtf8(bUtf8 ? name.pszChinese : name.pszPinyin)
                                     + QStringLiteral(" (") + QString::fromUtf8(name.pszGloss) + ")";
            EXPECT_TRUE(strPage.contains(strShown)) << strShown.toStdString();
        }
    }
}

} // namespace
