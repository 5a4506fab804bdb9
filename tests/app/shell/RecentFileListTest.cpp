#include "app/shell/ProfileSettings.h"
#include "app/shell/RecentFileList.h"
#include "ShellTestSupport.h"
#include "framework/qtcore/PathText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <iterator>
#include <string>

namespace {

TEST(RecentFileList, MostRecentFirstAtMostFourAndNoDuplicates)
{
    CRecentFileList list(4);
    for (const char* name : {"/g/a.krv", "/g/b.krv", "/g/c.krv", "/g/d.krv", "/g/e.krv"})
        list.Add(QLatin1String(name));
    EXPECT_EQ(list.Names(), (QStringList{"/g/e.krv", "/g/d.krv", "/g/c.krv", "/g/b.krv"}));

    list.Add("/g/c.krv");          // already there: moves to the top
    list.Add("/g/x/../b.krv");     // the same file, written another way
    EXPECT_EQ(list.Names(), (QStringList{"/g/b.krv", "/g/c.krv", "/g/e.krv", "/g/d.krv"}));

    list.Add("");
    EXPECT_EQ(list.GetCount(), 4);
}

TEST(RecentFileList, RelativeNamesAreStoredAbsolute)
{
    CRecentFileList list;
    list.Add("game.krv");
    EXPECT_EQ(list[0], QDir::current().absoluteFilePath("game.krv"));
}

TEST(RecentFileList, AFileThatFailedToOpenIsRemoved)
{
    CRecentFileList list;
    list.Add("/g/a.krv");
    list.Add("/g/b.krv");
    list.Add("/g/c.krv");
    EXPECT_TRUE(list.Remove(QStringLiteral("/g/b.krv")));
    EXPECT_FALSE(list.Remove(QStringLiteral("/g/b.krv")));
    EXPECT_EQ(list.Names(), (QStringList{"/g/c.krv", "/g/a.krv"}));
    list.Remove(0);
    list.Remove(5);   // no such slot: nothing happens
    EXPECT_EQ(list.Names(), (QStringList{"/g/a.krv"}));
}

struct DisplayCase
{
    const char* szPath;
    const char* szShown;
};

TEST(RecentFileList, DisplayNamesFitThirtyCharacters)
{
    const DisplayCase cases[] = {
        {"/g/a.krv", "/g/a.krv"},
        {"/srv/games/2017/june/final-round.krv", "/.../2017/june/final-round.krv"},
        {"/srv/games/2017/june/a-very-long-name-of-a-game.krv", "a-very-long-name-of-a-game.krv"},
        {"/srv/games/a-name-that-is-much-too-long-for-a-menu.krv", "a-name-that-is...or-a-menu.krv"},
        {"/home/me/games/2017/june/final.krv", "~/games/2017/june/final.krv"},
        {"/home/me/games/tournaments/2017/final.krv", "~/.../2017/final.krv"},
        {"/home/me/棋谱/二〇一七年六月二十一日的三色围棋对局记录.krv", "~/棋谱/二〇一七年六月二十一日的三色围棋对局记录.krv"},
        {"/home/me/棋谱/二〇一七年/六月/二十一日的三色围棋对局记录.krv", "~/.../六月/二十一日的三色围棋对局记录.krv"},
        {"/srv/current/game.krv", "game.krv"},
        {"/home/mean/x.krv", "/home/mean/x.krv"},
    };
    for (const DisplayCase& c : cases) {
        CRecentFileList list;
        list.Add(QString::fromUtf8(c.szPath));
        const QString strShown = list.GetDisplayName(0, "/srv/current", "/home/me");
        EXPECT_EQ(strShown, QString::fromUtf8(c.szShown)) << c.szPath;
        EXPECT_LE(strShown.toUcs4().size(), CRecentFileList::kMaxDisplayLength) << c.szPath;
    }
}

TEST(RecentFileList, MenuTextIsNumberedAndShowsAmpersands)
{
    CRecentFileList list;
    list.Add("/g/b&w.krv");
    list.Add("/g/a.krv");
    EXPECT_EQ(list.GetMenuText(0, "", ""), "&1 /g/a.krv");
    EXPECT_EQ(list.GetMenuText(1, "", ""), "&2 /g/b&&w.krv");
}

class ProfileTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString FilePath() const { return m_dir.filePath("Karvo.conf"); }
};

TEST_F(ProfileTest, ReadsTheListAndThePageCount)
{
    {
        QSettings seed(FilePath(), QSettings::IniFormat);
        seed.setValue("Recent File List/File1", "/g/one.krv");
        seed.setValue("Recent File List/File2", "");
        seed.setValue("Recent File List/File3", "/g/three.krv");
        seed.setValue("Recent File List/File4", "/g/one.krv");
        seed.setValue("Recent File List/File5", "/g/five.krv");
        seed.setValue("Settings/PreviewPages", 2);
    }
    QSettings settings(FilePath(), QSettings::IniFormat);
    CProfileSettings profile(settings);
    profile.LoadStdProfileSettings();
    EXPECT_EQ(profile.RecentFiles().Names(), (QStringList{"/g/one.krv", "/g/three.krv"}));
    EXPECT_EQ(profile.m_nNumPreviewPages, 2);
}

TEST_F(ProfileTest, PageCountOutOfRangeOrMissingMeansZero)
{
    for (const QVariant& value : {QVariant(), QVariant("two"), QVariant(-1), QVariant(99)}) {
        QFile::remove(FilePath());
        QSettings settings(FilePath(), QSettings::IniFormat);
        if (value.isValid())
            settings.setValue("Settings/PreviewPages", value);
        CProfileSettings profile(settings);
        profile.m_nNumPreviewPages = 1;
        profile.LoadStdProfileSettings();
        EXPECT_EQ(profile.m_nNumPreviewPages, 0) << value.toString().toStdString();
    }
}

TEST_F(ProfileTest, WritesTheListAtExitAndThePageCountOnlyWhenSet)
{
    {
        QSettings settings(FilePath(), QSettings::IniFormat);
        settings.setValue("Recent File List/File1", "/g/gone.krv");
        CProfileSettings profile(settings);
        profile.LoadStdProfileSettings();
        profile.RecentFiles().Add("/g/a.krv");
        profile.RecentFiles().Add("/g/b.krv");
        // An entry taken out leaves no key of the longer list behind.
        EXPECT_TRUE(profile.RecentFiles().Remove("/g/gone.krv"));
        EXPECT_TRUE(profile.SaveStdProfileSettings());
    }
    {
        QSettings written(FilePath(), QSettings::IniFormat);
        written.beginGroup("Recent File List");
        EXPECT_EQ(written.childKeys(), (QStringList{"File1", "File2"}));
        EXPECT_EQ(written.value("File1").toString(), "/g/b.krv");
        EXPECT_EQ(written.value("File2").toString(), "/g/a.krv");
        written.endGroup();
        EXPECT_FALSE(written.contains("Settings/PreviewPages"));
    }
    {
        QSettings settings(FilePath(), QSettings::IniFormat);
        CProfileSettings profile(settings);
        profile.LoadStdProfileSettings();
        profile.m_nNumPreviewPages = 1;
        EXPECT_TRUE(profile.SaveStdProfileSettings());
    }
    QSettings written(FilePath(), QSettings::IniFormat);
    EXPECT_EQ(written.value("Settings/PreviewPages").toInt(), 1);
    EXPECT_EQ(written.value("Recent File List/File1").toString(), "/g/b.krv");
}

// Another running Karvo writes the same file. Each change goes onto the list
// the file holds then, so the file keeps exactly the four most recent names,
// most recent first, without duplicates, whichever instance writes last.
TEST_F(ProfileTest, AnotherInstancesWritesAreKeptAndNothingIsListedTwice)
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    CProfileSettings profile(settings);
    profile.RecentFiles().Add("/g/pass1.krv");
    profile.LoadStdProfileSettings();
    // The other instance, which read pass1 at its start, opened b1 then b2 and
    // wrote its list as a file of its own (another process's QSettings).
    const auto writeAsOther = [this](const QByteArray& list) {
        QFile other(FilePath());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("[Recent%20File%20List]\n" + list);
    };
    writeAsOther("File1=/g/b2.krv\nFile2=/g/b1.krv\nFile3=/g/pass1.krv\n");

    const auto fileList = [this] {
        QSettings written(FilePath(), QSettings::IniFormat);
        written.beginGroup("Recent File List");
        QStringList list;
        for (const QString& key : written.childKeys())
            list << key + "=" + written.value(key).toString();
        return list.join(' ').toStdString();
    };
    profile.RecentFiles().Add("/g/a1.krv");
    EXPECT_EQ(fileList(), "File1=/g/a1.krv File2=/g/b2.krv File3=/g/b1.krv File4=/g/pass1.krv");
    EXPECT_EQ(profile.RecentFiles().Names(), (QStringList{"/g/a1.krv", "/g/b2.krv", "/g/b1.krv", "/g/pass1.krv"}));

    // The other one again: it opened a1 too, and took b1 out (it failed to open).
    writeAsOther("File1=/g/a1.krv\nFile2=/g/b2.krv\nFile3=/g/pass1.krv\n");
    profile.RecentFiles().Add("/g/b2.krv");
    EXPECT_EQ(fileList(), "File1=/g/b2.krv File2=/g/a1.krv File3=/g/pass1.krv");
    // And at the end this one writes what the file holds, not its older list.
    writeAsOther("File1=/g/c.krv\nFile2=/g/b2.krv\nFile3=/g/a1.krv\nFile4=/g/pass1.krv\n");
    EXPECT_TRUE(profile.SaveStdProfileSettings());
    EXPECT_EQ(fileList(), "File1=/g/c.krv File2=/g/b2.krv File3=/g/a1.krv File4=/g/pass1.krv");
}

// Names that are UTF-8 are written as text, as always; the others as their
// bytes, and both read back exact.
TEST_F(ProfileTest, NamesThatAreNotUtf8AreWrittenAsTheirBytesAndReadBackExact)
{
    const std::string names[] = {"/g/\xe6\xa3\x8b \"a\" b.krv", "/g/bad\xff\xfe\x80.krv",
                                 "/g/\xf0\x90\x82\x80\x80.krv"};   // U+10080, then a stray byte
    {
        QSettings settings(FilePath(), QSettings::IniFormat);
        CProfileSettings profile(settings);
        for (auto it = std::rbegin(names); it != std::rend(names); ++it)
            profile.RecentFiles().Add(PathToQString(*it));
        EXPECT_TRUE(profile.SaveStdProfileSettings());
    }
    const QByteArray file = ShellTest::ReadFile(FilePath());
    EXPECT_TRUE(file.contains("File1=/g/\xe6\xa3\x8b \\\"a\\\" b.krv\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("File2=@ByteArray(/g/bad\\xff\\xfe\\x80.krv)\n")) << file.toStdString();
    QSettings settings(FilePath(), QSettings::IniFormat);
    CProfileSettings profile(settings);
    profile.LoadStdProfileSettings();
    ASSERT_EQ(profile.RecentFiles().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringToPath(profile.RecentFiles()[i]), names[i]) << i;
    EXPECT_EQ(profile.RecentFiles().GetMenuText(1, "", ""), QStringLiteral("&2 /g/bad\uFFFD\uFFFD\uFFFD.krv"));
}

TEST_F(ProfileTest, UnregisterRemovesTheFileAndWritesNothingAfter)
{
    const QString strDir = m_dir.filePath("config");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(strDir));
    CProfileSettings profile;
    qputenv("XDG_CONFIG_HOME", oldConfig);
    const QString strFile = strDir + "/Local AppWizard-Generated Applications/Karvo.conf";
    EXPECT_EQ(profile.FileName(), strFile);

    profile.RecentFiles().Add("/g/a.krv");
    profile.m_nNumPreviewPages = 2;
    ASSERT_TRUE(profile.SaveStdProfileSettings());
    ASSERT_TRUE(QFile::exists(strFile));

    profile.RemoveProfile();
    EXPECT_FALSE(QFile::exists(strFile));
    EXPECT_FALSE(QDir(strDir + "/Local AppWizard-Generated Applications").exists());
    profile.RecentFiles().Add("/g/b.krv");
    EXPECT_TRUE(profile.SaveStdProfileSettings());
    EXPECT_FALSE(QFile::exists(strFile));
}

} // namespace
