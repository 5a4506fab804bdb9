#include "PackagingTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace PackagingTest;

namespace {

// The .deb of this build, made afresh for each test.
class DebPackage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KARVO_FIND_TOOL_OR_SKIP(strCpack, "cpack");
        KARVO_FIND_TOOL_OR_SKIP(strShlibdeps, "dpkg-shlibdeps");
        QString strError;
        strDeb = MakeDeb(strCpack, dir.path(), strError);
        ASSERT_FALSE(strDeb.isEmpty()) << strError.toStdString();
    }

    QTemporaryDir dir;
    QString strDeb;
};

TEST_F(DebPackage, HoldsTheInstallAndNamesWhatItNeeds)
{
    KARVO_FIND_TOOL_OR_SKIP(strDpkgDeb, "dpkg-deb");
    EXPECT_TRUE(QFileInfo(strDeb).fileName().startsWith("karvo_" KARVO_VERSION "_")) << strDeb.toStdString();

    const CToolRun info = RunTool(strDpkgDeb, {"--field", strDeb});
    ASSERT_EQ(info.nExitCode, 0) << info.err.toStdString();
    EXPECT_EQ(ControlField(info.out, "Package"), "karvo");
    EXPECT_EQ(ControlField(info.out, "Version"), KARVO_VERSION);
    EXPECT_EQ(ControlField(info.out, "Section"), "games");
    const QStringList depends = ControlField(info.out, "Depends").split(", ");
    // What is loaded at run time without being linked: the SVG image plugin
    // (the window icon), a Chinese font and Qt's translations.
    for (const char* szNeed : {"libqt6svg6", "fonts-wqy-microhei | fonts-noto-cjk", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(szNeed)) << szNeed << " in " << depends.join(", ").toStdString();
    EXPECT_EQ(ControlField(info.out, "Recommends"), "qt6-wayland");
    if (KARVO_HAS_PROGRAM) {
        // From the libraries the program and its print module link, with
        // their versions; the xcb platform plugin comes with libqt6gui6.
        for (const char* szLibrary :
             {"libc6 (>=", "libqt6core6 (>=", "libqt6gui6 (>=", "libqt6widgets6 (>=", "libqt6printsupport6 (>="}) {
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

// Debian's own check of a package: no error, and no warning either, so that a
// new one shows at once; and, among its information tags, no hint that the
// program or its print module is less hardened than a Debian build (a
// debugging or sanitizer build lacks the checked functions alone: its stack
// protector, RELRO and immediate binding are checked all the same).
TEST_F(DebPackage, LintianFindsNothingWrong)
{
    KARVO_FIND_TOOL_OR_SKIP(strLintian, "lintian");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());   // no user profile of lintian's
    const CToolRun run = RunTool(strLintian, {"--fail-on", "error,warning", "--tag-display-limit", "0", "-I",
                                              "--pedantic", "--allow-root", strDeb}, env, 300000);
    ASSERT_TRUE(run.bFinished) << "lintian did not end";
    const QString strOut = QString::fromUtf8(run.out + run.err);
    EXPECT_EQ(run.nExitCode, 0) << strOut.toStdString();
    for (const QString& strLine : strOut.split('\n', Qt::SkipEmptyParts)) {
        EXPECT_FALSE(strLine.startsWith("E: ") || strLine.startsWith("W: ")) << strLine.toStdString();
        if (!KARVO_HARDENED_BUILD && strLine.contains(" hardening-no-fortify-functions "))
            continue;
        for (const char* szTag : {"hardening-no-", "binary-has-unneeded-section"})
            EXPECT_FALSE(strLine.contains(szTag)) << strLine.toStdString();
    }
}

} // namespace
