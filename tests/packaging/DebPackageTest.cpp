#include "PackagingTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace PackagingTest;

namespace {

// The fields of a control file; a field's continuation lines are joined on.
QString Field(const QByteArray& control, const QString& strName)
{
    const QStringList lines = QString::fromUtf8(control).split('\n');
    for (const QString& strLine : lines)
        if (strLine.startsWith(strName + ": "))
            return strLine.mid(strName.size() + 2).trimmed();
    return {};
}

TEST(DebPackage, HoldsTheInstallAndNamesWhatItNeeds)
{
    KARVO_FIND_TOOL_OR_SKIP(strCpack, "cpack");
    KARVO_FIND_TOOL_OR_SKIP(strDpkgDeb, "dpkg-deb");
    KARVO_FIND_TOOL_OR_SKIP(strShlibdeps, "dpkg-shlibdeps");
    QTemporaryDir dir;
    const CToolRun pack = RunTool(strCpack, {"-G", "DEB", "--config", KARVO_BUILD_DIR "/CPackConfig.cmake",
                                             "-B", dir.path()});
    ASSERT_TRUE(pack.bFinished);
    ASSERT_EQ(pack.nExitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
    const QStringList debs = QDir(dir.path()).entryList({"*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
    const QString strDeb = QDir(dir.path()).filePath(debs.front());
    EXPECT_TRUE(debs.front().startsWith("karvo_" KARVO_VERSION "_")) << debs.front().toStdString();

    const CToolRun info = RunTool(strDpkgDeb, {"--field", strDeb});
    ASSERT_EQ(info.nExitCode, 0) << info.err.toStdString();
    EXPECT_EQ(Field(info.out, "Package"), "karvo");
    EXPECT_EQ(Field(info.out, "Version"), KARVO_VERSION);
    EXPECT_EQ(Field(info.out, "Section"), "games");
    const QStringList depends = Field(info.out, "Depends").split(", ");
    for (const char* szNeed : {"qt6-qpa-plugins", "fonts-wqy-microhei | fonts-noto-cjk", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(szNeed)) << szNeed << " in " << depends.join(", ").toStdString();
    if (KARVO_HAS_PROGRAM) {
        // From the libraries the program links, with their versions.
        for (const char* szLibrary : {"libc6 (>=", "libqt6core6 (>=", "libqt6widgets6 (>="}) {
            EXPECT_EQ(depends.filter(QString::fromUtf8(szLibrary)).size(), 1)
                << szLibrary << " in " << depends.join(", ").toStdString();
        }
    }

    // The package lays out exactly what the staged install holds, owned by root.
    const CToolRun contents = RunTool(strDpkgDeb, {"--contents", strDeb});
    ASSERT_EQ(contents.nExitCode, 0) << contents.err.toStdString();
    std::set<QString> packaged;
    for (const QString& strLine : QString::fromUtf8(contents.out).split('\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(strLine.contains(" root/root ")) << strLine.toStdString();
        if (!strLine.startsWith('d'))
            packaged.insert(strLine.section(' ', -1).mid(QStringLiteral("./usr/").size()));
    }
    EXPECT_EQ(packaged, FilesUnder(Staged("")));

    // And it would install here: its dependencies are met and no other
    // package owns its files. Nothing is written.
    KARVO_FIND_TOOL_OR_SKIP(strDpkg, "dpkg");
    const CToolRun install = RunTool(strDpkg, {"--dry-run", "--install", strDeb});
    ASSERT_TRUE(install.bFinished);
    EXPECT_EQ(install.nExitCode, 0) << install.out.toStdString() << install.err.toStdString();
}

} // namespace
