// The journal's file, its claims in the folder and its writer.
#include "FileTestSupport.h"

#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/JournalWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

Bytes Journal(const Bytes& contents, const std::string& path, const std::string& title)
{
    BytesDoc doc;
    doc.contents = contents;
    return JournalBytesOf(doc, path, title);
}

// Writes fail with a full disk while bFull is set.
struct FullDiskCalls : CFileCalls
{
    std::atomic<bool> bFull{false};
    ssize_t Write(int fd, const void* b, size_t n) override
    {
        if (bFull) {
            errno = ENOSPC;
            return -1;
        }
        return CFileCalls::Write(fd, b, n);
    }
};

TEST(JournalFile, RoundTripsAndOpensAsItsDocument)
{
    const Bytes record = Pattern(50, 3);
    const Bytes bytes = Journal(record, "/home/u/游戏.krv", "游戏.krv");
    // The document comes first: a reader of the document stops before the rest.
    ASSERT_GE(bytes.size(), record.size());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin()));
    const auto content = DecodeJournal(bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->document, record);
    EXPECT_EQ(content->strPath, "/home/u/游戏.krv");
    EXPECT_EQ(content->strTitle, "游戏.krv");

    const auto empty = DecodeJournal(Journal({}, "", ""));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->document.empty());
    EXPECT_TRUE(empty->strPath.empty());
}

TEST(JournalFile, AnythingButAWholeJournalIsUnreadable)
{
    const Bytes good = Journal(Pattern(40, 1), "/a/b.krv", "b.krv");
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const std::size_t footer = good.size() - 24;
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"a game file", Pattern(40, 1)},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"cut at the front", Bytes(good.begin() + 1, good.end())},
        {"a byte more", with([](Bytes& b) { b.insert(b.begin(), 0); })},
        {"another signature", with([](Bytes& b) { b.back() ^= 1; })},
        {"a path longer than the file", with([&](Bytes& b) { b[footer + 1] = 0xFF; })},
        {"a document length near 2^64", with([&](Bytes& b) { b[footer + 15] = 0xFF; })},
        {"a NUL in the path", with([](Bytes& b) { b[40] = 0; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodeJournal(c.bytes));
    }
}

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
    std::string folder = home / "state/Karvo";   // made by the first claim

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
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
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
    const std::string runningName = std::filesystem::path(running->JournalPath()).filename().string();
    const std::string asideName = std::filesystem::path(older).filename().string() + ".unreadable";
    std::vector<std::string> expected = {runningName, runningName.substr(0, 16) + ".lock", asideName};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(JournalFolderTest, JournalsWithoutLocksAreClaimedAndLocksWithoutJournalsRemoved)
{
    ASSERT_TRUE(std::filesystem::create_directories(folder));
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
    WriteBytes(home / "state", {});   // a file where the folder would go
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
        EXPECT_FALSE(std::filesystem::exists(folder));
        for (std::uint8_t i = 0; i < 20; ++i)
            writer.Write([i] { return Pattern(100, i); });
        writer.Flush();
        ASSERT_FALSE(writer.JournalPath().empty());
        EXPECT_EQ(ReadBytes(writer.JournalPath()), Pattern(100, 19));
        EXPECT_GE(writer.CompletedWrites(), 1u);
        EXPECT_EQ(writer.FailedWrites(), 0u);
        // Held: no other start takes it.
        EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
        writer.Remove();
        writer.Flush();
        EXPECT_FALSE(std::filesystem::exists(writer.JournalPath()));
    }
    EXPECT_TRUE(NamesIn(folder).empty());
}

TEST_F(JournalFolderTest, WriterEndingWithAJournalLeavesItForTheNextStart)
{
    std::string path;
    {
        CJournalWriter writer(folder);
        writer.Write([] { return Pattern(64, 5); });   // not flushed: the end finishes it
        writer.Flush();
        path = writer.JournalPath();
    }
    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].JournalPath(), path);
    EXPECT_EQ(claims[0].ReadJournal(), Pattern(64, 5));
}

TEST_F(JournalFolderTest, AFullDiskIsSilentAndTheNextWriteTriesAgain)
{
    FullDiskCalls calls;
    CJournalWriter writer(folder, calls);
    writer.Write([] { return Pattern(64, 1); });
    writer.Flush();
    const std::string path = writer.JournalPath();
    calls.bFull = true;
    writer.Write([] { return Pattern(64, 2); });
    writer.Flush();
    EXPECT_EQ(writer.FailedWrites(), 1u);
    EXPECT_EQ(ReadBytes(path), Pattern(64, 1));   // the last whole journal stays
    calls.bFull = false;
    writer.Write([] { return Pattern(64, 3); });
    writer.Flush();
    EXPECT_EQ(ReadBytes(path), Pattern(64, 3));
    // Only the journal and its lock: no temporary file left behind.
    EXPECT_EQ(NamesIn(folder).size(), 2u);
}

TEST_F(JournalFolderTest, AdoptedJournalIsTheWritersOwn)
{
    {
        auto gone = CJournalInstance::Create(folder);
        Leave(*gone, Pattern(30, 7));
    }
    auto claims = CJournalInstance::ClaimOrphans(folder);
    ASSERT_EQ(claims.size(), 1u);
    const std::string path = claims[0].JournalPath();
    {
        CJournalWriter writer(folder);
        writer.Adopt(std::move(claims[0]));
        EXPECT_EQ(writer.JournalPath(), path);
        EXPECT_TRUE(CJournalInstance::ClaimOrphans(folder).empty());
        writer.Write([] { return Pattern(30, 8); });
        writer.Flush();
        EXPECT_EQ(ReadBytes(path), Pattern(30, 8));

        // A second one, with a journal of its own already: its bytes move over.
        {
            auto other = CJournalInstance::Create(folder);
            Leave(*other, Pattern(30, 9));
        }
        auto more = CJournalInstance::ClaimOrphans(folder);
        ASSERT_EQ(more.size(), 1u);
        writer.Adopt(std::move(more[0]));
        EXPECT_EQ(ReadBytes(path), Pattern(30, 9));
        EXPECT_EQ(NamesIn(folder).size(), 2u);
    }
}

} // namespace
