// The journal's claims in the folder and its writer.
#include "FileTestSupport.h"

#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/JournalWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

CJournalContent Game(const Bytes& body, const std::string& path = "/home/u/a.krv")
{
    return {path, fs::path(path).filename().string(), std::nullopt, body};
}

// What a journal file holds, read as a start would.
std::optional<CJournalContent> Read(const std::string& path)
{
    return DecodeJournal(ReadBytes(path));
}

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Writes fail with a full disk while bFull is set; nPartial bytes of the first
// write get through first.
struct FullDiskCalls : CFileCalls
{
    std::atomic<bool> bFull{false};
    std::atomic<std::size_t> nPartial{0};
    ssize_t Write(int fd, const void* b, size_t n) override
    {
        if (bFull) {
            if (const std::size_t k = nPartial.exchange(0); k > 0)
                return CFileCalls::Write(fd, b, std::min(n, k));
            errno = ENOSPC;
            return -1;
        }
        return CFileCalls::Write(fd, b, n);
    }
};

TEST(JournalFolder, FollowsXdgStateHome)
{
    const char* pOld = std::getenv("XDG_STATE_HOME");
    const std::string old = pOld ? pOld : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(JournalFolderFor("Karvo"), "/srv/state/Karvo");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);   // not absolute: ignored
    EXPECT_EQ(JournalFolderFor("Karvo"), std::string(std::getenv("HOME")) + "/.local/state/Karvo");
    if (pOld)
        ::setenv("XDG_STATE_HOME", old.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

struct JournalFolderTest : testing::Test
{
    TempDir home;
    std::string state = home / "state";
    std::string folder = state + "/Karvo";   // made by the first claim

    // A journal as a program of that claim would leave it.
    std::string Leave(CJournalInstance& instance, const Bytes& bytes)
    {
        WriteBytes(instance.JournalPath(), bytes);
        return instance.JournalPath();
    }
};

TEST_F(JournalFolderTest, ClaimsOnlyThoseOfProgramsThatAreGoneNewestFirst)
{
    auto running = CJournalInstance::Create(folder);
    ASSERT_TRUE(running);
    Leave(*running, Pattern(10, 1));
    std::string older, newer;
    {
        auto a = CJournalInstance::Create(folder);
        auto b = CJournalInstance::Create(folder);
        ASSERT_TRUE(a && b);
        older = Leave(*a, Pattern(10, 2));
        newer = Leave(*b, Pattern(10, 3));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
        ::utimensat(AT_FDCWD, older.c_str(), times, 0);
    }   // both gone as a killed program goes: lock let go, files left

    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0].JournalPath(), newer);
    EXPECT_EQ(claims[1].JournalPath(), older);
    EXPECT_EQ(claims[0].ReadJournal(), Pattern(10, 3));
    // Claimed: another start finds nothing to take meanwhile.
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());

    claims[0].Discard();
    claims[1].SetAside();
    claims.clear();
    EXPECT_EQ(home.Names(), std::vector<std::string>{"state"});
    const auto names = NamesIn(folder);
    const std::string runningName = fs::path(running->JournalPath()).filename().string();
    const std::string asideName = fs::path(older).filename().string() + ".unreadable";
    std::vector<std::string> expected = {runningName, runningName.substr(0, 16) + ".lock", asideName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(JournalFolderTest, WhatIsMadeThereIsTheUsersAloneWhateverTheUmask)
{
    for (mode_t mask : {mode_t(0), mode_t(0277)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        fs::remove_all(state);
        const mode_t old = ::umask(mask);
        std::string journal, lock;
        {
            CJournalWriter writer(folder);
            writer.Rewrite(Game(Pattern(16, 1)));
            writer.Flush();
            journal = writer.JournalPath();
            lock = journal.substr(0, journal.size() - 5) + ".lock";
            ::umask(old);
            EXPECT_EQ(ModeOf(state), 0700u);
            EXPECT_EQ(ModeOf(folder), 0700u);
            EXPECT_EQ(ModeOf(journal), 0600u);
            EXPECT_EQ(ModeOf(lock), 0600u);
            EXPECT_EQ(Read(journal), Game(Pattern(16, 1)));
        }
        EXPECT_TRUE(fs::exists(journal));   // left for the next start, as a kill leaves it
        ::umask(old);
    }
}

// Another user could put a journal there naming a file of theirs, or swap the
// one there: the folder is not used at all, and nothing in it is offered.
TEST_F(JournalFolderTest, AFolderOthersMayWriteIsNotUsed)
{
    const struct
    {
        const char* what;
        mode_t stateMode;
        mode_t folderMode;
        bool bLinkedFolder;
    } cases[] = {
        {"a state folder anyone may write", 0777, 0700, false},
        {"a state folder its group may write", 0770, 0700, false},
        {"a journal folder anyone may write", 0700, 0777, false},
        {"a journal folder that is a link", 0700, 0700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(state);
        {
            auto gone = CJournalInstance::Create(folder);   // a journal left while the folder was private
            ASSERT_TRUE(gone);
            Leave(*gone, JournalBytesOf(Game(Pattern(8, 1))));
        }
        if (c.bLinkedFolder) {
            fs::rename(folder, home / "elsewhere");
            fs::create_directory_symlink(home / "elsewhere", folder);
        }
        ::chmod(state.c_str(), c.stateMode);
        if (!c.bLinkedFolder)
            ::chmod(folder.c_str(), c.folderMode);
        const auto before = NamesIn(folder);
        EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
        EXPECT_FALSE(CJournalInstance::Create(folder));
        {
            CJournalWriter writer(folder);
            writer.Rewrite(Game(Pattern(8, 2)));
            writer.Flush();
            EXPECT_EQ(writer.FailedWrites(), 1u);
            EXPECT_TRUE(writer.JournalPath().empty());
        }
        EXPECT_EQ(NamesIn(folder), before);
        if (c.bLinkedFolder)
            fs::remove(folder);
        ::chmod(state.c_str(), 0700);
    }
}

// Run as root only: the files are given to another user.
TEST_F(JournalFolderTest, AnotherUsersFolderOrJournalIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    constexpr uid_t kOther = 65534;
    std::string journal;
    {
        auto gone = CJournalInstance::Create(folder);
        ASSERT_TRUE(gone);
        journal = Leave(*gone, JournalBytesOf(Game(Pattern(8, 1), "/etc/shadow")));
    }
    // Their journal in our folder: never claimed, never removed.
    ASSERT_EQ(::chown(journal.c_str(), kOther, kOther), 0);
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
    EXPECT_TRUE(fs::exists(journal));
    // Their folder, private to them: not ours to use.
    ASSERT_EQ(::chown(journal.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
    EXPECT_FALSE(CJournalInstance::Create(folder));
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    ASSERT_EQ(::chown(state.c_str(), kOther, kOther), 0);
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
    ASSERT_EQ(::chown(state.c_str(), 0, 0), 0);
    EXPECT_EQ(CJournalInstance::ClaimOrphans(folder).size(), 1u);   // ours again
}

TEST_F(JournalFolderTest, JournalsWithoutLocksAreClaimedAndLocksWithoutJournalsRemoved)
{
    ASSERT_TRUE(fs::create_directories(folder));
    ::chmod(folder.c_str(), 0700);
    WriteBytes(folder + "/0123456789abcdef.krvj", Pattern(8, 1));   // its lock file is gone
    WriteBytes(folder + "/fedcba9876543210.lock", {});              // killed after removing its journal
    WriteBytes(folder + "/notours.krvj", Pattern(8, 2));            // not a name the program makes
    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].JournalPath(), folder + "/0123456789abcdef.krvj");
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"0123456789abcdef.krvj", "0123456789abcdef.lock", "notours.krvj"}));
}

TEST_F(JournalFolderTest, NoFolderToMakeGivesNoClaim)
{
    WriteBytes(state, {});   // a file where the folder would go
    EXPECT_FALSE(CJournalInstance::Create(folder));
    EXPECT_FALSE(CJournalInstance::Create(""));
    EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
}

TEST_F(JournalFolderTest, WriterWritesTheNewestAndRemovesItsFilesAtTheEnd)
{
    {
        CJournalWriter writer(folder);
        EXPECT_TRUE(writer.JournalPath().empty());
        writer.Remove();   // nothing written: nothing to do, no claim made
        writer.Flush();
        EXPECT_FALSE(fs::exists(folder));
        for (std::uint8_t i = 0; i < 20; ++i)
            writer.Rewrite(Game(Pattern(100, i)));
        writer.Flush();
        ASSERT_FALSE(writer.JournalPath().empty());
        EXPECT_EQ(Read(writer.JournalPath()), Game(Pattern(100, 19)));
        EXPECT_GE(writer.CompletedWrites(), 1u);
        EXPECT_EQ(writer.FailedWrites(), 0u);
        // Held: no other start takes it.
        EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
        writer.Remove();
        writer.Flush();
        EXPECT_FALSE(fs::exists(writer.JournalPath()));
    }
    EXPECT_TRUE(NamesIn(folder).empty());
}

// A stone's change is one small block at the end of the same file, whatever
// the body's length; blocks that outgrow the content are folded into a new file.
TEST_F(JournalFolderTest, AChangeIsAppendedAndTheFileWrittenAnewWhenItOutgrowsTheContent)
{
    CJournalWriter writer(folder);
    CJournalContent want = Game(Pattern(1 << 20, 4));
    writer.Rewrite(want);
    writer.Flush();
    const std::string path = writer.JournalPath();
    const std::uint64_t inode = FileIdentityOf(path)->nInode;
    for (int i = 0; i < 50; ++i) {
        const std::uint64_t before = writer.BytesWritten();
        const std::uint64_t nCut = i % 10 == 9 ? want.body.size() - 40 : want.body.size();   // now and then a cut
        const Bytes entry = Pattern(8, std::uint8_t(i));
        want.body.resize(nCut);
        want.body.insert(want.body.end(), entry.begin(), entry.end());
        writer.Change(nCut, entry);
        writer.Flush();
        EXPECT_LE(writer.BytesWritten() - before, 64u) << i;
    }
    EXPECT_EQ(FileIdentityOf(path)->nInode, inode);
    EXPECT_EQ(Read(path), want);

    // A small body and many changes: the file stays within twice the content and a little more.
    want = Game(Pattern(64, 1));
    writer.Rewrite(want);
    for (int i = 0; i < 5000; ++i) {
        const Bytes entry = Pattern(8, std::uint8_t(i));
        writer.Change(want.body.size() - 8, entry);
        want.body.resize(want.body.size() - 8);
        want.body.insert(want.body.end(), entry.begin(), entry.end());
        if (i % 7 == 0)
            writer.Flush();
    }
    writer.Flush();
    EXPECT_EQ(Read(path), want);
    EXPECT_LE(fs::file_size(path), 2 * (want.body.size() + 200) + 64 * 1024);
    EXPECT_EQ(writer.FailedWrites(), 0u);
}

// Requests that wait are merged: a change into the whole content before it, or
// into the change before it. What the file holds at the end is what every
// request in turn asked for.
TEST_F(JournalFolderTest, MergedRequestsWriteWhatEachAskedInTurn)
{
    std::mt19937 random(7);
    CJournalWriter writer(folder);
    Bytes body = Pattern(32, 1);
    writer.Rewrite(Game(body));
    for (int i = 0; i < 3000; ++i) {
        const std::size_t r = random() % 100;
        if (r < 2) {
            body = Pattern(random() % 64, std::uint8_t(i));
            writer.Rewrite(Game(body));
        } else {
            const std::size_t nCut = r < 30 && !body.empty() ? random() % (body.size() + 1) : body.size();
            const Bytes added = Pattern(random() % 24, std::uint8_t(i));
            body.resize(nCut);
            body.insert(body.end(), added.begin(), added.end());
            writer.Change(nCut, added);
        }
        if (r > 95) {
            writer.Flush();
            ASSERT_EQ(Read(writer.JournalPath()), Game(body)) << i;
        }
    }
    writer.Flush();
    EXPECT_EQ(Read(writer.JournalPath()), Game(body));
    EXPECT_EQ(writer.FailedWrites(), 0u);
}

// The journal's name replaced between two stones, by a link to another file or
// by another name of it: the next write puts a journal of the writer's own
// there and leaves that file as it was.
TEST_F(JournalFolderTest, ALinkAtTheJournalsNameIsReplacedAndItsTargetLeftAlone)
{
    for (bool bSymbolic : {true, false}) {
        SCOPED_TRACE(bSymbolic ? "symbolic link" : "hard link");
        const std::string target = home / "precious.txt";
        WriteBytes(target, Pattern(100, 9));
        CJournalWriter writer(folder);
        CJournalContent want = Game(Pattern(64, 1));
        writer.Rewrite(want);
        writer.Flush();
        const std::string path = writer.JournalPath();
        fs::remove(path);
        if (bSymbolic)
            fs::create_symlink(target, path);
        else
            fs::create_hard_link(target, path);
        for (const bool bWhole : {false, true}) {
            const Bytes entry = Pattern(8, 3);
            want.body.insert(want.body.end(), entry.begin(), entry.end());
            if (bWhole)
                writer.Rewrite(want);
            else
                writer.Change(want.body.size() - 8, entry);
            writer.Flush();
            EXPECT_EQ(ReadBytes(target), Pattern(100, 9));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(Read(path), want);
        }
        writer.Remove();
    }
}

TEST_F(JournalFolderTest, WriterEndingWithAJournalLeavesItForTheNextStart)
{
    std::string path;
    {
        CJournalWriter writer(folder);
        writer.Rewrite(Game(Pattern(64, 5)));
        writer.Change(64, Pattern(8, 6));   // not flushed: the end finishes it
        path = writer.JournalPath();
    }
    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 1u);
    Bytes want = Pattern(64, 5);
    const Bytes tail = Pattern(8, 6);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(DecodeJournal(*claims[0].ReadJournal()), Game(want));
}

TEST_F(JournalFolderTest, AFullDiskIsSilentAndTheLastWholeStateStays)
{
    FullDiskCalls calls;
    CJournalWriter writer(folder, calls);
    writer.Rewrite(Game(Pattern(64, 1)));
    writer.Flush();
    const std::string path = writer.JournalPath();
    // A block torn by the full disk halfway, and a whole content that cannot be written.
    calls.bFull = true;
    calls.nPartial = 20;
    writer.Change(64, Pattern(8, 2));
    writer.Flush();
    writer.Rewrite(Game(Pattern(64, 3)));
    writer.Flush();
    EXPECT_EQ(writer.FailedWrites(), 2u);
    EXPECT_EQ(Read(path), Game(Pattern(64, 1)));
    calls.bFull = false;
    writer.Change(64, Pattern(8, 4));
    writer.Flush();
    Bytes want = Pattern(64, 3);
    const Bytes tail = Pattern(8, 4);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(Read(path), Game(want));
    // Only the journal and its lock: no replacement file left behind.
    EXPECT_EQ(NamesIn(folder).size(), 2u);
}

TEST_F(JournalFolderTest, AdoptedJournalIsTheWritersOwnAndWrittenAnew)
{
    {
        auto gone = CJournalInstance::Create(folder);
        Bytes torn = JournalBytesOf(Game(Pattern(30, 7)));
        const Bytes block = JournalChangeBytes(30, Pattern(8, 1).data(), 8, 38);
        torn.insert(torn.end(), block.begin(), block.end() - 3);   // a kill tore the last stone
        Leave(*gone, torn);
    }
    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 1u);
    const std::string path = claims[0].JournalPath();
    EXPECT_EQ(DecodeJournal(*claims[0].ReadJournal()), Game(Pattern(30, 7)));
    {
        CJournalWriter writer(folder);
        writer.Adopt(std::move(claims[0]), Game(Pattern(30, 7)));
        EXPECT_EQ(writer.JournalPath(), path);
        EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
        writer.Change(30, Pattern(8, 8));
        writer.Flush();
        Bytes want = Pattern(30, 7);
        const Bytes tail = Pattern(8, 8);
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(Read(path), Game(want));

        // A second one, with a journal of its own already: its content moves over.
        {
            auto other = CJournalInstance::Create(folder);
            Leave(*other, JournalBytesOf(Game(Pattern(30, 9))));
        }
        auto more = CJournalInstance::ClaimOrphans(folder);
        ASSERT_EQ(more.size(), 1u);
        writer.Adopt(std::move(more[0]), Game(Pattern(30, 9)));
        EXPECT_EQ(Read(path), Game(Pattern(30, 9)));
        EXPECT_EQ(NamesIn(folder).size(), 2u);
    }
}

} // namespace
