#include "app/shell/DesktopRecentFiles.h"
#include "ShellTestSupport.h"

#include "framework/qtcore/PathText.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const CRecentUse kUse{QStringLiteral("application/x-karvo"), QStringLiteral("org.karvo.Karvo"),
                      QStringLiteral("/opt/karvo/karvo %u")};

// What xmllint, not GLib, reads as the text of an XPath of the list.
QString Read(const QString& strList, const QString& strXPath)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), "string(" + strXPath + ")", strList});
    if (!xmllint.waitForFinished(30000) || xmllint.exitCode() != 0)
        return QStringLiteral("<xmllint failed>");
    QString strText = QString::fromUtf8(xmllint.readAllStandardOutput());
    if (strText.endsWith(QLatin1Char('\n')))
        strText.chop(1);
    return strText;
}

QString Bookmark(const QString& strHref)
{
    return QStringLiteral("//*[local-name()='bookmark'][@href='%1']").arg(strHref);
}

QString OurApplication(const QString& strHref)
{
    return Bookmark(strHref) + QStringLiteral("//*[local-name()='application'][@name='org.karvo.Karvo']");
}

struct DesktopRecentFiles : ::testing::Test
{
    QTemporaryDir dir;
    QString list = dir.filePath(QStringLiteral("recently-used.xbel"));
};

TEST_F(DesktopRecentFiles, AFileIsListedWithItsTypeAndTheProgramAndCountedOnEachUse)
{
    // A space and a byte that is not UTF-8: the entry's URI escapes both.
    const std::string game = QStringToPath(dir.path()) + "/a game \xff.krv";
    const QString href = QStringLiteral("file://") + dir.path() + QStringLiteral("/a%20game%20%FF.krv");

    ASSERT_EQ(AddToDesktopRecentFiles(game, kUse, list), RecentAddResult::Added);
    EXPECT_EQ(Read(list, QStringLiteral("count(//*[local-name()='bookmark'])")), "1");
    EXPECT_EQ(Read(list, Bookmark(href) + "//*[local-name()='mime-type']/@type"), "application/x-karvo");
    // GLib keeps the command shell-quoted, as the readers of the list expect it.
    EXPECT_EQ(Read(list, OurApplication(href) + "/@exec"), "'/opt/karvo/karvo %u'");
    EXPECT_EQ(Read(list, OurApplication(href) + "/@count"), "1");

    ASSERT_EQ(AddToDesktopRecentFiles(game, kUse, list), RecentAddResult::Added);
    EXPECT_EQ(Read(list, QStringLiteral("count(//*[local-name()='bookmark'])")), "1");
    EXPECT_EQ(Read(list, OurApplication(href) + "/@count"), "2");
}

TEST_F(DesktopRecentFiles, AMissingDataFolderIsMadeForTheUserAlone)
{
    const QString folder = dir.filePath(QStringLiteral("fresh/share"));
    const QString inFolder = folder + QStringLiteral("/recently-used.xbel");
    ASSERT_EQ(AddToDesktopRecentFiles(QStringToPath(dir.filePath("g.krv")), kUse, inFolder), RecentAddResult::Added);
    EXPECT_EQ(Read(inFolder, QStringLiteral("count(//*[local-name()='bookmark'])")), "1");
    EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DesktopRecentFiles, OtherProgramsEntriesStay)
{
    ASSERT_TRUE(ShellTest::WriteFile(list, R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/notes.txt" added="2024-01-02T03:04:05Z" modified="2024-01-02T03:04:05Z" visited="2024-01-02T03:04:05Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2024-01-02T03:04:05Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)"));
    ASSERT_EQ(AddToDesktopRecentFiles(QStringToPath(dir.filePath("g.krv")), kUse, list), RecentAddResult::Added);
    EXPECT_EQ(Read(list, QStringLiteral("count(//*[local-name()='bookmark'])")), "2");
    EXPECT_EQ(Read(list, Bookmark("file:///home/u/notes.txt") + "//*[local-name()='application']/@count"),
              "3");
    EXPECT_EQ(Read(list, OurApplication("file://" + dir.filePath("g.krv")) + "/@count"), "1");
}

TEST_F(DesktopRecentFiles, AListThatDoesNotReadIsLeftAsItIs)
{
    // Half written by another program, or not a list at all: ours would replace what it holds.
    const QByteArray broken = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=\"file:///x";
    ASSERT_TRUE(ShellTest::WriteFile(list, broken));
    EXPECT_EQ(AddToDesktopRecentFiles(QStringToPath(dir.filePath("g.krv")), kUse, list), RecentAddResult::LeftAlone);
    EXPECT_EQ(ShellTest::ReadFile(list), broken);
}

TEST_F(DesktopRecentFiles, NothingIsWrittenForARelativeNameOrWhereTheListCannotBe)
{
    EXPECT_EQ(AddToDesktopRecentFiles("game.krv", kUse, list), RecentAddResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(list));

    const QString inFile = dir.filePath(QStringLiteral("plain")) + QStringLiteral("/recently-used.xbel");
    ASSERT_TRUE(ShellTest::WriteFile(dir.filePath(QStringLiteral("plain")), "a file, not a folder"));
    EXPECT_EQ(AddToDesktopRecentFiles(QStringToPath(dir.filePath("g.krv")), kUse, inFile), RecentAddResult::LeftAlone);
}

TEST(DesktopRecentUse, TheProgramsTypeIdAndPath)
{
    const CRecentUse use = KarvoRecentUse();
    EXPECT_EQ(use.strMimeType, "application/x-karvo");
    EXPECT_EQ(use.strAppName, "org.karvo.Karvo");
    EXPECT_EQ(use.strExec, "\"" + QCoreApplication::applicationFilePath() + "\" %u");
    EXPECT_EQ(DesktopRecentFilesPath(), qEnvironmentVariable("XDG_DATA_HOME") + "/recently-used.xbel");
}

} // namespace
