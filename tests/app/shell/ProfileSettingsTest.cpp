#include "app/shell/ProfileSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString StoredFile1(const QString& strFile)
{
    return QSettings(strFile, QSettings::IniFormat).value("Recent File List/File1").toString();
}

TEST(ProfileSettings, TheRecentFileListIsWrittenAsSoonAsItChanges)
{
    QTemporaryDir dir;
    const QString strFile = dir.filePath("Karvo.conf");
    QSettings settings(strFile, QSettings::IniFormat);
    CProfileSettings profile(settings);
    profile.LoadStdProfileSettings();
    EXPECT_FALSE(QFileInfo::exists(strFile));   // reading writes nothing

    profile.RecentFiles().Add("/g/one.krv");
    EXPECT_EQ(StoredFile1(strFile), "/g/one.krv");
    profile.RecentFiles().Add("/g/two.krv");
    EXPECT_EQ(StoredFile1(strFile), "/g/two.krv");
    EXPECT_TRUE(profile.RecentFiles().Remove(QStringLiteral("/g/two.krv")));
    EXPECT_EQ(StoredFile1(strFile), "/g/one.krv");
    profile.RecentFiles().Remove(0);
    EXPECT_EQ(StoredFile1(strFile), "");

    // After the profile is removed, nothing comes back.
    profile.RemoveProfile();
    profile.RecentFiles().Add("/g/three.krv");
    EXPECT_FALSE(QFileInfo::exists(strFile));
}

// The user's settings file under a name held by a pipe: opening it would wait
// for a writer for ever. The profile runs on the defaults and leaves it alone.
TEST(ProfileSettings, APipeUnderTheSettingsNameIsNeverOpened)
{
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const QString strFile = CProfileSettings::UserFileName();
    ASSERT_TRUE(strFile.startsWith(dir.path() + "/"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strFile).absolutePath()));
    ASSERT_EQ(mkfifo(QFile::encodeName(strFile).constData(), 0600), 0);

    auto done = std::async(std::launch::async, [] {
        CProfileSettings profile;
        profile.LoadStdProfileSettings();
        profile.RecentFiles().Add("/g/one.krv");
        return std::tuple(profile.IsStored(), profile.RecentFiles().GetCount(), profile.SaveStdProfileSettings());
    });
    const bool bDone = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!bDone) {
        // Let the blocked open go, so that the test ends with its failure.
        const int fd = ::open(QFile::encodeName(strFile).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_TRUE(bDone) << "blocked on the pipe";
    const auto [bStored, nCount, bSaved] = done.get();
    EXPECT_FALSE(bStored);
    EXPECT_EQ(nCount, 1);   // the list works, in memory
    EXPECT_TRUE(bSaved);
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(strFile).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ProfileSettings, TheUsersFileIsWhereQtsNativeSettingsKeepIt)
{
    QTemporaryDir dir;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(CProfileSettings::UserFileName(),
              dir.filePath("Local AppWizard-Generated Applications/Karvo.conf"));
    {
        CProfileSettings profile;
        EXPECT_TRUE(profile.IsStored());
        profile.RecentFiles().Add("/g/one.krv");
    }
    EXPECT_EQ(StoredFile1(dir.filePath("Local AppWizard-Generated Applications/Karvo.conf")), "/g/one.krv");
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
