#include "FileTestSupport.h"

#include "framework/core/Archive.h"
#include "framework/core/Document.h"
#include "framework/core/DocumentManager.h"
#include "framework/core/FileCalls.h"
#include "framework/core/SafeSaveFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The sizes of an empty game, one move, about 16 KiB and a large record.
constexpr std::size_t kSizes[] = {2, 10, 16386, 6 + 8 * 70000};

// Fails the call numbered m_nFailAt (from 0) once, or lets writes through up to
// a byte budget and then fails them.
struct FailingCalls : CFileCalls
{
    long m_nFailAt = -1;
    long m_nCalls = 0;
    long m_nByteBudget = -1;
    int m_nErrno = EIO;
    bool m_bFailed = false;

    bool Fail()
    {
        if (m_nCalls++ != m_nFailAt)
            return false;
        m_bFailed = true;
        errno = m_nErrno;
        return true;
    }
    int Open(const char* p, int f, mode_t m) override { return Fail() ? -1 : CFileCalls::Open(p, f, m); }
    ssize_t Write(int fd, const void* b, size_t n) override
    {
        if (Fail())
            return -1;
        if (m_nByteBudget >= 0) {
            if (m_nByteBudget == 0) {
                m_bFailed = true;
                errno = ENOSPC;
                return -1;
            }
            n = std::min<size_t>(n, static_cast<size_t>(m_nByteBudget));
            const ssize_t k = CFileCalls::Write(fd, b, n);
            if (k > 0)
                m_nByteBudget -= k;
            return k;
        }
        return CFileCalls::Write(fd, b, n);
    }
    int Fsync(int fd) override { return Fail() ? -1 : CFileCalls::Fsync(fd); }
    int Fchmod(int fd, mode_t m) override { return Fail() ? -1 : CFileCalls::Fchmod(fd, m); }
    int LinkUnnamed(int fd, const char* p) override { return Fail() ? -1 : CFileCalls::LinkUnnamed(fd, p); }
    int Close(int fd) override { return Fail() ? (CFileCalls::Close(fd), -1) : CFileCalls::Close(fd); }
    int Rename(const char* a, const char* b) override { return Fail() ? -1 : CFileCalls::Rename(a, b); }
    int Unlink(const char* p) override { return Fail() ? -1 : CFileCalls::Unlink(p); }
};

struct SaveSetup
{
    TempDir dir;
    ScriptedUI ui;
    BytesDoc doc;
    CDocumentManager mgr{doc, ".krv"};
    std::string target = dir / "game.krv";
    Bytes old = Pattern(37, 1);

    SaveSetup() { WriteBytes(target, old); }

    // Saves newBytes to the target; checks that it either failed and changed
    // nothing, or succeeded completely. Returns whether it succeeded.
    bool SaveAndCheck(const Bytes& newBytes)
    {
        doc.contents = newBytes;
        doc.SetPathName(target);
        doc.SetTitle("old title");
        doc.SetModifiedFlag(true);
        ui.messages.clear();
        const bool ok = mgr.OnSaveDocument(target);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.krv"}));
        if (ok) {
            EXPECT_EQ(ReadBytes(target), newBytes);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(ReadBytes(target), old);
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(doc.GetTitle(), "old title");
            EXPECT_EQ(ui.messages.size(), 1u);
        }
        return ok;
    }
};

TEST(SafeSave, FailingEverySystemCallInTurnLosesNothing)
{
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        SaveSetup s;
        FailingCalls calls;
        s.mgr.SetFileCalls(calls);
        const Bytes data = Pattern(size, 9);
        for (long k = 0;; ++k) {
            calls = FailingCalls{};
            calls.m_nFailAt = k;
            const bool ok = s.SaveAndCheck(data);
            if (!calls.m_bFailed) {
                EXPECT_TRUE(ok);   // every call has been failed once; this run had no failure
                break;
            }
            if (::testing::Test::HasFailure())
                return;
            ASSERT_LT(k, 1000);
        }
    }
}

TEST(SafeSave, RunningOutOfSpaceAtEveryByteLosesNothing)
{
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        SaveSetup s;
        FailingCalls calls;
        s.mgr.SetFileCalls(calls);
        const Bytes data = Pattern(size, 3);
        // Every byte of the small ones; around each buffer boundary and a stride of the large one.
        std::vector<long> budgets;
        for (long b = 0; b <= static_cast<long>(size); ++b)
            if (size <= 20000 || b % 4093 == 0 || b % 8192 <= 1 || b % 8192 == 8191)
                budgets.push_back(b);
        for (long b : budgets) {
            calls = FailingCalls{};
            calls.m_nByteBudget = b;
            const bool ok = s.SaveAndCheck(data);
            EXPECT_EQ(ok, b == static_cast<long>(size)) << b;
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(SafeSave, KeepsThePermissionBitsAndWritesThroughLinks)
{
    SaveSetup s;
    ASSERT_EQ(::chmod(s.target.c_str(), 0640), 0);
    EXPECT_TRUE(s.SaveAndCheck({1, 2}));
    struct stat st{};
    ASSERT_EQ(::stat(s.target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = s.dir / "link.krv";
    std::filesystem::create_symlink("game.krv", link);
    s.doc.contents = {3};
    EXPECT_TRUE(s.mgr.OnSaveDocument(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(s.target), (Bytes{3}));

    // A new file gets the usual mode for new files.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(s.mgr.OnSaveDocument(s.dir / "new.krv"));
    ::umask(mask);
    ASSERT_EQ(::stat((s.dir / "new.krv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(SafeSave, WrongKindsOfTargetAreRefusedWithTheirText)
{
    SaveSetup s;
    std::filesystem::create_directory(s.dir / "folder");
    struct Case
    {
        std::string path;
        std::string text;
    } cases[] = {
        {s.dir / "missing/game.krv", s.dir / "missing/game.krv" + " 中包含无效的路径。"},
        {s.dir / "missing/deeper/game.krv", s.dir / "missing/deeper/game.krv" + " 中包含无效的路径。"},
        {s.dir / "folder", "对 " + s.dir / "folder" + " 的存取被拒绝。"},
        {s.dir / "game.krv/inner.krv", s.dir / "game.krv/inner.krv" + " 中包含无效的路径。"},
    };
    for (const Case& c : cases) {
        s.ui.messages.clear();
        s.doc.SetModifiedFlag();
        EXPECT_FALSE(s.mgr.OnSaveDocument(c.path));
        EXPECT_EQ(s.ui.messages, (std::vector<std::string>{c.text}));
        EXPECT_TRUE(s.doc.IsModified());
    }
    EXPECT_EQ(s.dir.Names(), (std::vector<std::string>{"folder", "game.krv"}));
    EXPECT_TRUE(std::filesystem::is_empty(s.dir / "folder"));
    EXPECT_EQ(ReadBytes(s.target), s.old);
}

// Sets or clears the immutable attribute, which stops root as well.
bool SetImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST(SafeSave, AFileOrFolderThatMayNotBeWrittenStaysAsItWas)
{
    for (bool folder : {false, true}) {
        SaveSetup s;
        const std::string locked = folder ? s.dir.path.string() : s.target;
        if (!SetImmutable(locked, true))
            GTEST_SKIP() << "the file system or the user cannot set the immutable attribute: "
                         << std::strerror(errno);
        const bool ok = s.SaveAndCheck(Pattern(100, 5));
        SetImmutable(locked, false);
        EXPECT_FALSE(ok);
        EXPECT_EQ(s.ui.messages, (std::vector<std::string>{"对 " + s.target + " 的存取被拒绝。"}));
    }
}

TEST(SafeSave, SaveOnAReadOnlyFileAsksForANameAndSaveAsOntoItIsRefused)
{
    // No write bit at all: read-only for root as well.
    for (mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        SaveSetup s;
        ASSERT_EQ(::chmod(s.target.c_str(), mode), 0);
        s.doc.contents = Pattern(20, 2);
        s.doc.SetPathName(s.target);
        s.doc.SetModifiedFlag(true);
        s.ui.saveChoices = {s.target};   // the dialog's "replace it?" answered Yes
        EXPECT_FALSE(s.mgr.OnFileSave());
        EXPECT_EQ(s.ui.proposedNames, (std::vector<std::string>{s.target}));
        EXPECT_EQ(s.ui.messages, (std::vector<std::string>{"对 " + s.target + " 的存取被拒绝。"}));
        EXPECT_EQ(s.dir.Names(), (std::vector<std::string>{"game.krv"}));
        EXPECT_TRUE(s.doc.IsModified());
        EXPECT_EQ(s.doc.GetPathName(), s.target);
        EXPECT_EQ(s.doc.GetTitle(), "game.krv");
        struct stat st{};
        ASSERT_EQ(::stat(s.target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        ASSERT_EQ(::chmod(s.target.c_str(), 0600), 0);   // readable again for an ordinary user
        EXPECT_EQ(ReadBytes(s.target), s.old);
    }
}

// An ordinary user may replace names in a folder of theirs, but not a file
// that another user's bits keep them from writing.
TEST(SafeSave, AnotherUsersFileIsNotReplacedThroughAWritableFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another user";
    SaveSetup s;
    ASSERT_EQ(::chmod(s.dir.path.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(s.target.c_str(), 0644), 0);
    const uid_t nobody = 65534;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0 || ::access(s.dir.path.c_str(), W_OK | X_OK) != 0)
            ::_exit(77);
        s.doc.contents = Pattern(20, 2);
        s.doc.SetModifiedFlag(true);
        const bool saved = s.mgr.OnSaveDocument(s.target);
        const bool refused = !saved && s.ui.messages == std::vector<std::string>{"对 " + s.target + " 的存取被拒绝。"};
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "an unprivileged user cannot reach the test's folder";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save was not refused with the access text";
    EXPECT_EQ(ReadBytes(s.target), s.old);
    EXPECT_EQ(s.dir.Names(), (std::vector<std::string>{"game.krv"}));
}

// A small file system of its own, in a mount namespace of this process only.
// Its mounts must not reach the machine's namespace: where "/" is a mount point
// every mount is made private; where it is not (a chroot, some containers) the
// test's own folder is made a mount point by binding it onto itself, and that
// one is made private. Where the set-up cannot be had the tests are skipped.
struct SmallDisk : ::testing::Test
{
    std::string mountPoint;
    int nMounts = 0;   // stacked on mountPoint, undone in TearDown

    void SetUp() override
    {
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "needs a private mount namespace (root or CAP_SYS_ADMIN): " << std::strerror(errno);
        const bool bRootPrivate = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const int nRootError = errno;
        if (!bRootPrivate && nRootError != EINVAL)
            GTEST_SKIP() << "cannot make the mounts private: " << std::strerror(nRootError);
        std::string tmpl = "/tmp/karvo-disk-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        mountPoint = tmpl;
        if (!bRootPrivate) {
            // "/" is not a mount point here.
            if (::mount(mountPoint.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0)
                GTEST_SKIP() << "\"/\" is not a mount point and the test folder cannot be bound: "
                             << std::strerror(errno);
            ++nMounts;
            if (::mount(nullptr, mountPoint.c_str(), nullptr, MS_PRIVATE, nullptr) != 0)
                GTEST_SKIP() << "cannot make the test folder's mount private: " << std::strerror(errno);
        }
        if (::mount("karvo-test", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
        ++nMounts;
    }
    void TearDown() override
    {
        for (; nMounts > 0; --nMounts)
            ::umount2(mountPoint.c_str(), MNT_DETACH);
        // Also drops a copy of the bind mount that reached a shared parent.
        if (!mountPoint.empty())
            ::rmdir(mountPoint.c_str());
    }
    std::string operator/(const std::string& name) const { return mountPoint + "/" + name; }
    std::vector<std::string> Names() const { return NamesIn(mountPoint); }
    // Fills the disk to the last byte.
    void Fill(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const Bytes chunk(4096, 0xAA);
        for (std::size_t n = chunk.size(); n != 0;)
            if (::write(fd, chunk.data(), n) < 0)
                n /= 2;
        ::close(fd);
    }
};

struct DiskSave
{
    ScriptedUI ui;
    BytesDoc doc;
    CDocumentManager mgr{doc, ".krv"};
    bool Save(const std::string& path, const Bytes& bytes)
    {
        doc.contents = bytes;
        doc.SetModifiedFlag();
        ui.messages.clear();
        return mgr.OnSaveDocument(path);
    }
};

TEST_F(SmallDisk, ADiskFillingDuringALargeSaveLeavesTheOldFile)
{
    const std::string target = *this / "game.krv";
    const Bytes old = Pattern(10, 1);
    WriteBytes(target, old);
    DiskSave s;
    EXPECT_FALSE(s.Save(target, Pattern(6 + 8 * 70000, 2)));
    EXPECT_EQ(s.ui.messages, (std::vector<std::string>{"在存取 " + target + " 时磁盘已满。"}));
    EXPECT_TRUE(s.doc.IsModified());
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"game.krv"}));
}

TEST_F(SmallDisk, AFullDiskFailsASmallSaveAndARetryAfterFreeingSpaceWorks)
{
    const std::string target = *this / "game.krv";
    const Bytes old = Pattern(10, 1);
    WriteBytes(target, old);
    Fill(*this / "filler");
    DiskSave s;
    const Bytes small = Pattern(10, 4);
    EXPECT_FALSE(s.Save(target, small));
    EXPECT_EQ(s.ui.messages, (std::vector<std::string>{"在存取 " + target + " 时磁盘已满。"}));
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"filler", "game.krv"}));

    std::filesystem::remove(*this / "filler");
    EXPECT_TRUE(s.Save(target, small));
    EXPECT_EQ(ReadBytes(target), small);
    EXPECT_FALSE(s.doc.IsModified());
    EXPECT_EQ(Names(), (std::vector<std::string>{"game.krv"}));
}

TEST_F(SmallDisk, AReadOnlyFileSystemRefusesTheSave)
{
    const std::string target = *this / "game.krv";
    const Bytes old = Pattern(10, 1);
    WriteBytes(target, old);
    ASSERT_EQ(::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    DiskSave s;
    EXPECT_FALSE(s.Save(target, Pattern(10, 4)));
    EXPECT_EQ(s.ui.messages, (std::vector<std::string>{"对 " + target + " 的存取被拒绝。"}));
    EXPECT_EQ(ReadBytes(target), old);
}

TEST_F(SmallDisk, AProcessKilledHalfwayLeavesTheOldFileAndNoTemporaryOne)
{
    const std::string target = *this / "game.krv";
    const Bytes old = Pattern(10, 1);
    WriteBytes(target, old);
    const Bytes large = Pattern(40000, 6);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed by the kernel once the file passes 16 KiB, in the middle of a write.
        const rlimit limit{16384, 16384};
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        try {
            CSafeSaveFile file(target);
            file.Write(large.data(), large.size());
            file.Commit();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not stopped";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"game.krv"}));
}

} // namespace
