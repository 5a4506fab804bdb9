#include "app/shell/ProgramTrust.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace ShellTest;

namespace {

class ProgramTrustTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDir = TrustedTempDir();
        if (!m_pDir)
            GTEST_SKIP() << "no folder here is writable by this user alone (beside the tests, or home)";
    }
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }

    std::unique_ptr<QTemporaryDir> m_pDir;
};

TEST_F(ProgramTrustTest, APathOnlyTheUserOrRootControlsIsTrusted)
{
    ASSERT_TRUE(WriteProgram(Path("bin/karvo")));
    EXPECT_TRUE(IsTrustedProgramPath(Path("bin/karvo"), geteuid()));
    // A link is judged by where it leads.
    ASSERT_EQ(symlink(QFile::encodeName(Path("bin/karvo")).constData(),
                      QFile::encodeName(Path("link")).constData()), 0);
    EXPECT_TRUE(IsTrustedProgramPath(Path("link"), geteuid()));
}

TEST_F(ProgramTrustTest, APathOthersCouldCreateOrReplaceIsNot)
{
    ASSERT_TRUE(WriteProgram(Path("plain/karvo")));
    ASSERT_TRUE(WriteProgram(Path("group/karvo")));
    ASSERT_TRUE(WriteProgram(Path("other/karvo")));
    ASSERT_TRUE(WriteProgram(Path("sticky/karvo")));
    ASSERT_TRUE(WriteProgram(Path("file/karvo")));
    chmod(QFile::encodeName(Path("group")).constData(), 0775);
    chmod(QFile::encodeName(Path("other")).constData(), 0757);
    chmod(QFile::encodeName(Path("sticky")).constData(), 01777);   // as /tmp is
    chmod(QFile::encodeName(Path("file/karvo")).constData(), 0777);
    ASSERT_EQ(symlink("/tmp/karvo-nowhere/karvo", QFile::encodeName(Path("to-tmp")).constData()), 0);
    ASSERT_TRUE(QDir().mkpath(Path("folder-named-karvo/karvo")));

    struct Case { const char* szWhat; QString strPath; };
    const Case cases[] = {
        {"group-writable folder", Path("group/karvo")},
        {"world-writable folder", Path("other/karvo")},
        {"sticky world-writable folder", Path("sticky/karvo")},
        {"world-writable program file", Path("file/karvo")},
        {"missing program (anyone may make it later)", Path("plain/gone")},
        {"link into /tmp", Path("to-tmp")},
        {"a folder, not a program", Path("folder-named-karvo/karvo")},
        {"a program under /tmp", "/tmp/karvo"},
        {"empty path", ""},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(IsTrustedProgramPath(c.strPath, geteuid())) << c.szWhat;
    EXPECT_TRUE(IsTrustedProgramPath(Path("plain/karvo"), geteuid()));
}

TEST_F(ProgramTrustTest, AProgramOwnedByAnotherUserIsNot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_TRUE(WriteProgram(Path("theirs/karvo")));
    ASSERT_TRUE(WriteProgram(Path("folder/karvo")));
    ASSERT_EQ(chown(QFile::encodeName(Path("theirs/karvo")).constData(), 65534, 65534), 0);
    ASSERT_EQ(chown(QFile::encodeName(Path("folder")).constData(), 65534, 65534), 0);
    EXPECT_FALSE(IsTrustedProgramPath(Path("theirs/karvo"), 1000));
    EXPECT_FALSE(IsTrustedProgramPath(Path("folder/karvo"), 1000));
    // Root's own files are trusted by every user; nobody's only by nobody.
    ASSERT_TRUE(WriteProgram(Path("roots/karvo")));
    EXPECT_TRUE(IsTrustedProgramPath(Path("roots/karvo"), 1000));
    EXPECT_TRUE(IsTrustedProgramPath(Path("theirs/karvo"), 65534));
}

} // namespace
