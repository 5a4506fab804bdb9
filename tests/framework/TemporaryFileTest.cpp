// The temporary file of a save: its name fits the folder's limit, it is no
// more readable than the file it replaces, and what a killed save leaves is
// removed by the next save into the folder, never what a running one writes.
#include "FileTestSupport.h"

#include "framework/core/DocumentManager.h"
#include "framework/core/FileCalls.h"
#include "framework/core/SafeSaveFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The system calls, with a file system that has no unnamed files when asked.
struct CallsWithoutTmpfile : CFileCalls
{
    bool bNoTmpfile = true;
    std::vector<mode_t> modesWritten;   // the temporary file's mode at each write
    int Open(const char* p, int f, mode_t m) override
    {
        if (bNoTmpfile && (f & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return CFileCalls::Open(p, f, m);
    }
    ssize_t Write(int fd, const void* b, size_t n) override
    {
        struct stat st{};
        if (::fstat(fd, &st) == 0)
            modesWritten.push_back(st.st_mode & 07777);
        return CFileCalls::Write(fd, b, n);
    }
};

struct Saver
{
    ScriptedUI ui;
    BytesDoc doc;
    CDocumentManager mgr{doc, ".krv"};
    CallsWithoutTmpfile calls;
    explicit Saver(bool bNoTmpfile)
    {
        calls.bNoTmpfile = bNoTmpfile;
        mgr.SetFileCalls(calls);
    }
    bool SaveAs(const std::string& path, const Bytes& bytes)
    {
        doc.contents = bytes;
        doc.SetModifiedFlag();
        ui.messages.clear();
        ui.saveChoices = {path};
        return mgr.OnFileSaveAs();
    }
};

TEST(TemporaryFile, AnyNameThatCanBeOpenedCanBeSaved)
{
    const auto cjk = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "棋";
        return s;
    };
    // Up to the limit of 255 bytes; the last one's cut falls inside a character.
    const std::string names[] = {std::string(240, 'a') + ".krv", cjk(78) + ".krv", std::string(251, 'b') + ".krv",
                                 "x" + cjk(83) + ".krv"};
    for (bool noTmpfile : {false, true}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name.size());
            SCOPED_TRACE(noTmpfile ? "named temporary file" : "unnamed temporary file");
            TempDir dir;
            WriteBytes(dir / name, {0, 0});   // it can be opened
            Saver s(noTmpfile);
            EXPECT_TRUE(s.SaveAs(dir / name, {1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));
            EXPECT_TRUE(s.ui.messages.empty()) << s.ui.messages.front();
            EXPECT_EQ(ReadBytes(dir / name), (Bytes{1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));
            EXPECT_EQ(dir.Names(), (std::vector<std::string>{name}));
            EXPECT_FALSE(s.doc.IsModified());
        }
    }
}

TEST(TemporaryFile, IsNoMoreReadableThanTheFileItReplaces)
{
    const mode_t mask = ::umask(022);
    struct Case
    {
        mode_t target;   // 0 for a new file
        mode_t whileWritten;
        mode_t after;
    } cases[] = {
        {0600, 0600, 0600},
        {0640, 0600, 0640},
        {0644, 0600, 0644},
        {0200, 0200, 0200},
        {0, 0644, 0644},
    };
    for (bool noTmpfile : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.target);
            TempDir dir;
            const std::string target = dir / "game.krv";
            if (c.target != 0) {
                WriteBytes(target, {0, 0});
                ASSERT_EQ(::chmod(target.c_str(), c.target), 0);
            }
            Saver s(noTmpfile);
            ASSERT_TRUE(s.SaveAs(target, Pattern(20000, 3)));
            ASSERT_FALSE(s.calls.modesWritten.empty());
            for (mode_t m : s.calls.modesWritten)
                EXPECT_EQ(m, c.whileWritten);
            struct stat st{};
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.after);
        }
    }
    ::umask(mask);
}

// A save in a child process that stops at a chosen call (a write or the final
// rename) until the test lets it go on, or kills it there.
class PausedSave
{
public:
    enum Stage { AtWrite, AtRename };

    PausedSave(const std::string& target, const Bytes& bytes, bool bNoTmpfile, Stage stage)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid < 0)
            throw std::runtime_error("fork");
        if (m_pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            Pausing calls(up[1], down[0], stage);
            calls.bNoTmpfile = bNoTmpfile;
            try {
                CSafeSaveFile file(target, calls);
                file.Write(bytes.data(), bytes.size());
                file.Commit();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_fromChild = up[0];
        m_toChild = down[1];
        char c = 0;
        if (::read(m_fromChild, &c, 1) != 1)
            throw std::runtime_error("the save ended before its pause");
    }
    ~PausedSave()
    {
        if (m_pid > 0)
            Kill();
        ::close(m_fromChild);
        ::close(m_toChild);
    }
    // Lets it go on; true when it saved.
    bool Finish()
    {
        const char c = 1;
        EXPECT_EQ(::write(m_toChild, &c, 1), 1);
        return Wait() == 0;
    }
    void Kill()
    {
        ::kill(m_pid, SIGKILL);
        Wait();
    }

private:
    struct Pausing : CallsWithoutTmpfile
    {
        int up, down;
        Stage stage;
        Pausing(int u, int d, Stage s) : up(u), down(d), stage(s) {}
        void Pause(Stage at)
        {
            if (at != stage || up < 0)
                return;
            char c = 0;
            if (::write(up, &c, 1) != 1 || ::read(down, &c, 1) != 1)
                ::_exit(2);
            up = -1;
        }
        ssize_t Write(int fd, const void* b, size_t n) override
        {
            Pause(AtWrite);
            return CFileCalls::Write(fd, b, n);
        }
        int Rename(const char* a, const char* b) override
        {
            Pause(AtRename);
            return CFileCalls::Rename(a, b);
        }
    };

    int Wait()
    {
        int status = 0;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    pid_t m_pid = -1;
    int m_fromChild = -1;
    int m_toChild = -1;
};

struct Paths
{
    bool bNoTmpfile;
    PausedSave::Stage stage;
    const char* name;
} const kPauses[] = {
    {true, PausedSave::AtWrite, "named, while writing"},
    {true, PausedSave::AtRename, "named, before the rename"},
    {false, PausedSave::AtRename, "unnamed until linked, before the rename"},
};

TEST(TemporaryFile, WhatAKilledSaveLeftIsRemovedByTheNextSave)
{
    for (const Paths& p : kPauses) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        const std::string target = dir / "game.krv";
        WriteBytes(target, {0, 0});
        PausedSave(target, Pattern(30000, 1), p.bNoTmpfile, p.stage).Kill();
        ASSERT_EQ(dir.Names().size(), 2u) << "the killed save left no temporary file";

        Saver s(true);
        ASSERT_TRUE(s.SaveAs(target, {1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.krv"}));
        EXPECT_EQ(ReadBytes(target), (Bytes{1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));
    }
}

TEST(TemporaryFile, ASaveStillRunningKeepsItsTemporaryFile)
{
    for (const Paths& p : kPauses) {
        SCOPED_TRACE(p.name);
        TempDir dir;
        const std::string target = dir / "game.krv";
        WriteBytes(target, {0, 0});
        const Bytes theirs = Pattern(30000, 1);
        PausedSave running(target, theirs, p.bNoTmpfile, p.stage);
        const auto during = dir.Names();
        ASSERT_EQ(during.size(), 2u);

        Saver s(true);
        EXPECT_TRUE(s.SaveAs(target, {1, 0, 4, 0, 0, 0, 4, 0, 0, 0}));
        EXPECT_EQ(dir.Names(), during);   // theirs is still there
        EXPECT_TRUE(running.Finish());
        EXPECT_EQ(ReadBytes(target), theirs);
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.krv"}));
    }
}

// Another save's clean-up gets at the new file between its creation and its
// lock: it has removed the file already, or holds the lock while removing it.
struct CleanedUpAtCreation : CallsWithoutTmpfile
{
    bool bStillHolding = false;
    int nCreated = 0;
    int m_nHeld = -1;
    int Open(const char* p, int f, mode_t m) override
    {
        const int fd = CallsWithoutTmpfile::Open(p, f, m);
        if (fd >= 0 && (f & O_CREAT) && nCreated++ == 0) {
            m_nHeld = ::open(p, O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(m_nHeld, LOCK_EX), 0);
            ::unlink(p);
            if (!bStillHolding)
                ::close(std::exchange(m_nHeld, -1));
        }
        return fd;
    }
    ~CleanedUpAtCreation() override { ::close(m_nHeld); }
};

TEST(TemporaryFile, AFileCleanedUpBeforeItWasLockedCostsOnlyAnotherName)
{
    for (bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "still holding its lock" : "done");
        TempDir dir;
        const std::string target = dir / "game.krv";
        WriteBytes(target, {0, 0});
        ScriptedUI ui;
        BytesDoc doc;
        doc.contents = Pattern(100, 4);
        CDocumentManager mgr{doc, ".krv"};
        CleanedUpAtCreation calls;
        calls.bStillHolding = holding;
        mgr.SetFileCalls(calls);
        EXPECT_TRUE(mgr.OnSaveDocument(target));
        EXPECT_EQ(calls.nCreated, 2);
        EXPECT_EQ(ReadBytes(target), Pattern(100, 4));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"game.krv"}));
    }
}

TEST(TemporaryFile, OnlyUnlockedLeftoversOfTheTargetsNameOfThisUserAreRemoved)
{
    TempDir dir;
    const std::string target = dir / "game.krv";
    WriteBytes(target, {0, 0});
    const std::vector<std::string> removed = {".game.krv.123-456.tmp", ".game.krv.1-0.tmp"};
    std::vector<std::string> kept = {
        ".game.krv.77-88.tmp",        // locked: being written
        ".other.krv.123-456.tmp",     // another file's
        ".game.krv.12-x.tmp",         // not a name a save gives
        ".game.krv.123-456.tmp.bak",
        "game.krv.123-456.tmp",
        ".game.krv.-456.tmp",
        ".game.krv.5-6.tmp",          // a link, not a file
        "game.krv",
    };
    for (const std::string& name : removed)
        WriteBytes(dir / name, {1});
    for (std::size_t i = 0; i + 2 < kept.size(); ++i)
        WriteBytes(dir / kept[i], {1});
    std::filesystem::create_symlink("game.krv", dir / ".game.krv.5-6.tmp");
    if (::geteuid() == 0) {
        kept.push_back(".game.krv.9-9.tmp");   // another user's
        WriteBytes(dir / kept.back(), {1});
        ASSERT_EQ(::chown((dir / kept.back()).c_str(), 65534, 65534), 0);
    }
    const int held = ::open((dir / kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    for (bool noTmpfile : {true, false}) {
        Saver s(noTmpfile);
        ASSERT_TRUE(s.SaveAs(target, {0, 0}));
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(dir.Names(), kept);
        for (const std::string& name : removed)
            WriteBytes(dir / name, {1});
    }
    ::close(held);
}

} // namespace
