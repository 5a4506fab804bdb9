#include "GameFixtures.h"
#include "Redraws.h"
#include "DocTestAccess.h"

#include "../framework/FileTestSupport.h"
#include "RecordLoadCheck.h"

#include "framework/core/Archive.h"
#include "framework/core/DocumentManager.h"
#include "framework/core/FileException.h"
#include "model/TurnSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <unistd.h>

namespace {

Bytes Save(CKarvoDoc& doc)
{
    CMemoryStream out;
    CArchive ar(out, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return out.Data();
}

// Loads bytes the way opening does (an empty file is not read); throws what loading throws.
std::vector<BoardPoint> Load(const Bytes& bytes)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    if (!bytes.empty()) {
        CMemoryStream in(bytes.data(), bytes.size());
        CArchive ar(in, CArchive::load);
        doc.Serialize(ar);
    }
    return doc.Moves();
}

Bytes Entry(std::int32_t row, std::int32_t col)
{
    Bytes b(8);
    EncodeLE32(static_cast<std::uint32_t>(row), b.data());
    EncodeLE32(static_cast<std::uint32_t>(col), b.data() + 4);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<BoardPoint> Record(std::size_t n)
{
    std::vector<BoardPoint> moves(n);
    for (std::size_t i = 0; i < n; ++i)
        moves[i] = i % 5 == 4 ? PassPoint : BoardPoint{int(1 + i % 19), int(1 + (i / 19) % 19)};
    return moves;
}

TEST(RecordFile, WrittenByteForByteAndReadBack)
{
    struct Case
    {
        std::size_t entries;
        Bytes head;
    } cases[] = {
        {0, {0x00, 0x00}},
        {1, {0x01, 0x00}},
        {65534, {0xFE, 0xFF}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        CKarvoDoc doc;
        doc.OnNewDocument();
        doc.LoadRecord(Record(c.entries));
        const Bytes bytes = Save(doc);
        ASSERT_EQ(bytes.size(), c.head.size() + 8 * c.entries);
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin()));
        for (std::size_t i = 0; i < std::min<std::size_t>(c.entries, 40); ++i)
            EXPECT_EQ(Bytes(bytes.begin() + long(c.head.size() + 8 * i), bytes.begin() + long(c.head.size() + 8 * i + 8)),
                      Entry(doc.Moves()[i].row, doc.Moves()[i].col));
        EXPECT_EQ(Load(bytes), doc.Moves());
    }

    NewGame stone;
    stone.Play({{4, 16}});
    EXPECT_EQ(Save(stone.doc), (Bytes{1, 0, 4, 0, 0, 0, 0x10, 0, 0, 0}));
    NewGame pass;
    pass.doc.PlayPass();
    EXPECT_EQ(Save(pass.doc), (Bytes{1, 0, 0x15, 0, 0, 0, 0x15, 0, 0, 0}));
}

TEST(RecordFile, ShortLongAndOddFilesLoadAsTheFormatSays)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<BoardPoint> moves;
    } cases[] = {
        {"empty file", {}, {}},
        {"count 0", {0, 0}, {}},
        {"count 3, 16 bytes", Cat({{3, 0}, Entry(4, 4), Entry(5, 6)}), {{4, 4}, {5, 6}, {0, 0}}},
        {"count 3, 12 bytes", Cat({{3, 0}, Entry(4, 4), {7, 0, 0, 0}}), {{4, 4}, {7, 0}, {0, 0}}},
        {"entry cut inside its row", Cat({{1, 0}, {0x11, 0x22}}), {{0x2211, 0}}},
        {"count only", {2, 0}, {{0, 0}, {0, 0}}},
        {"escape with a small count", Cat({{0xFF, 0xFF, 1, 0, 0, 0}, Entry(9, 9)}), {{9, 9}}},
        {"trailing bytes", Cat({{1, 0}, Entry(3, 3), {1, 2, 3, 4, 5}}), {{3, 3}}},
        {"any integers", Cat({{3, 0}, Entry(INT32_MIN, -1), Entry(22, 0), Entry(INT32_MAX, 21)}),
         {{INT32_MIN, -1}, {22, 0}, {INT32_MAX, 21}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(c.bytes), c.moves) << c.name;

    // Trailing bytes are not written back.
    CKarvoDoc doc;
    doc.LoadRecord(Load(cases[7].bytes));
    EXPECT_EQ(Save(doc), Cat({{1, 0}, Entry(3, 3)}));
}

// The escape and a 4-byte count, with no entries.
Bytes EscapedCount(std::uint32_t n)
{
    Bytes b{0xFF, 0xFF, 0, 0, 0, 0};
    EncodeLE32(n, b.data() + 2);
    return b;
}

TEST(RecordFile, CountsCutShortOrBeyondTheBoundAreRefused)
{
    constexpr std::uint32_t kBound = CKarvoDoc::kMaxRecordEntries;
    struct Case
    {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    } cases[] = {
        {"1 byte", {5}, CArchiveException::endOfFile},
        {"3 bytes after the escape", {0xFF, 0xFF, 0}, CArchiveException::endOfFile},
        {"5 bytes after the escape", {0xFF, 0xFF, 1, 2, 3}, CArchiveException::endOfFile},
        {"four billion entries in 6 bytes", EscapedCount(0xFFFFFFFF), CArchiveException::badCount},
        {"2^31 entries", Cat({EscapedCount(0x80000000), Entry(1, 1)}), CArchiveException::badCount},
        {"2^31 - 1 entries", EscapedCount(0x7FFFFFFF), CArchiveException::badCount},
        {"one more than the bound", EscapedCount(kBound + 1), CArchiveException::badCount},
        {"one more than the bound, one entry short", Cat({EscapedCount(kBound + 1), Bytes(8 * kBound + 7)}),
         CArchiveException::badCount},
    };
    for (const Case& c : cases) {
        try {
            Load(c.bytes);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
    }
}

TEST(RecordFile, RecordsUpToTheBoundLoadWithZerosWhereTheFileIsCut)
{
    // A 70,000-entry record cut to 8 KiB, and the longest record there may be
    // with no entries at all.
    CKarvoDoc doc;
    doc.LoadRecord(Record(70000));
    Bytes cut = Save(doc);
    cut.resize(8192);
    const std::vector<BoardPoint> loaded = Load(cut);
    ASSERT_EQ(loaded.size(), 70000u);
    const std::size_t whole = (8192 - 6) / 8;
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.begin() + whole, doc.Moves().begin()));
    EXPECT_EQ(loaded[whole], (BoardPoint{doc.Moves()[whole].row, 0}));   // its row is in the file
    EXPECT_TRUE(std::all_of(loaded.begin() + whole + 1, loaded.end(), [](BoardPoint p) { return p == BoardPoint{0, 0}; }));

    const std::vector<BoardPoint> longest = Load(EscapedCount(CKarvoDoc::kMaxRecordEntries));
    EXPECT_EQ(longest.size(), CKarvoDoc::kMaxRecordEntries);
    EXPECT_TRUE(std::all_of(longest.begin(), longest.end(), [](BoardPoint p) { return p == BoardPoint{0, 0}; }));
}

// Play goes on past the bound; what it saves opens again, whole.
TEST(RecordFile, RecordsPastTheBoundLoadWhenTheFileHoldsThemAll)
{
    for (std::size_t n : {std::size_t(CKarvoDoc::kMaxRecordEntries) + 1, std::size_t(CKarvoDoc::kMaxRecordEntries) + 70000}) {
        CKarvoDoc doc;
        doc.LoadRecord(Record(n));
        Bytes bytes = Save(doc);
        EXPECT_EQ(Load(bytes), doc.Moves()) << n;
        bytes.push_back(0);   // a byte after the last entry changes nothing
        EXPECT_EQ(Load(bytes), doc.Moves()) << n;
    }
}

// Claims a file of many gigabytes and counts what is taken from it.
struct HugeStream : CByteStream
{
    Bytes head;
    std::uint64_t length = 0;
    std::uint64_t read = 0;
    std::size_t Read(void* pBuf, std::size_t n) override
    {
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, length - read));
        for (std::size_t i = 0; i < n; ++i)
            static_cast<std::uint8_t*>(pBuf)[i] = read + i < head.size() ? head[read + i] : 0;
        read += n;
        return n;
    }
    void Write(const void*, std::size_t) override {}
    std::uint64_t BytesLeft() const override { return length - read; }
};

TEST(RecordFile, ACountBeyondTheBoundIsRefusedBeforeItsEntriesAreRead)
{
    // Counts the record cannot hold, however long the file; and one past the
    // bound in a file an entry short of it.
    const struct
    {
        std::uint32_t count;
        std::uint64_t entries;
    } cases[] = {
        {0x80000000U, 0x80000000U},
        {0xFFFFFFFFU, 0xFFFFFFFFU},
        {CKarvoDoc::kMaxRecordEntries + 1, CKarvoDoc::kMaxRecordEntries},
    };
    for (const auto [count, entries] : cases) {
        HugeStream in;
        in.head = EscapedCount(count);
        in.length = 6 + 8 * entries;
        CKarvoDoc doc;
        CArchive ar(in, CArchive::load);
        EXPECT_THROW(doc.Serialize(ar), CArchiveException) << count;
        // Only what the archive reads ahead: no pass over the entries.
        EXPECT_LE(in.read, 8192u) << count;
        EXPECT_TRUE(doc.Moves().empty());
    }
}

// The whole allowance for a file cut short, which the fuzzer leaves to this test:
// every missing entry is (0, 0), and the record replays, plays on and saves like
// any other. Replayed, each (0, 0) colours the frame's corner and, matching none of
// its neighbours, starts a string of its own.
TEST(RecordFile, AFileCutShortByTheWholeAllowanceLoadsAndReplays)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<BoardPoint> present;
        std::size_t missing;
    } cases[] = {
        {"65534 entries in 2 bytes", {0xFE, 0xFF}, {}, 65534},
        {"65536 entries in 6 bytes", {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, {}, 65536},
        {"one entry and 65536 missing", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00}, Entry(4, 16)}), {{4, 16}}, 65536},
        {"one entry cut in its column", Cat({{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}, Entry(4, 16), {7}}),
         {{4, 16}, {7, 0}}, 65534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BoardPoint> want = c.present;
        want.resize(c.present.size() + c.missing);
        CKarvoDoc doc;
        CMemoryStream in(c.bytes.data(), c.bytes.size());
        CArchive ar(in, CArchive::load);
        doc.Serialize(ar);
        ASSERT_EQ(doc.Moves(), want);

        doc.GoToEnd();
        EXPECT_EQ(doc.CurrentMove(), doc.MoveCount());
        EXPECT_EQ(doc.CellAt({0, 0}), ColorValueOfMove(doc.MoveCount()));
        EXPECT_EQ(doc.Strings().Count(), static_cast<std::int64_t>(want.size()));
        EXPECT_EQ(Load(Save(doc)), want);
        // The same through the fuzzer's check: the reference agrees on every step.
        EXPECT_EQ(LoadAndPlayRecord(c.bytes.data(), c.bytes.size()), "");
    }
}

// Replay of whatever a file holds never reaches outside the grid, and the bytes
// after a short record's entries play on against the reference; any bytes, bounded
// in number and size. The libFuzzer harness runs the same check.
TEST(RecordFile, RandomFilesLoadAndReplayInsideTheGrid)
{
    std::mt19937 random(20240601);
    const Bytes heads[] = {{}, {0xFF, 0xFF}, {0x40, 0x00}, {0xFF, 0xFF, 0xFF}, {0x04, 0x00}, {0x10, 0x00}, {0x20, 0x00}};
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes = heads[i % std::size(heads)];
        const std::size_t n = random() % 300;
        for (std::size_t k = 0; k < n; ++k) {
            // Small values near the grid's edges are the interesting ones.
            const unsigned r = random();
            bytes.push_back(r % 3 == 0 ? std::uint8_t(r >> 8) : std::uint8_t((r >> 8) % 24));
        }
        const std::string err = LoadAndPlayRecord(bytes.data(), bytes.size(), kFuzzedMissingEntries);
        ASSERT_TRUE(err.empty()) << err << " (case " << i << ")";
    }
}

struct CountingView : CDocumentObserver
{
    CKarvoDoc* doc = nullptr;
    int updates = 0;
    void OnDocumentChanged(DocChange changes) override
    {
        if (RedrawsFor(changes))
            ++updates;
    }
    // What the board view does after New and Open.
    void OnInitialUpdate() override { doc->GoToEnd(); }
};

struct GameFiles : ::testing::Test
{
    TempDir dir;
    ScriptedUI ui;
    CKarvoDoc doc;
    CountingView view;
    CDocumentManager mgr{doc, ".krv"};
    GameFiles()
    {
        view.doc = &doc;
        doc.AddObserver(&view);
        mgr.OnFileNew();
    }
};

TEST_F(GameFiles, AGameSavedSteppedBackOpensAtItsLastMove)
{
    for (int i = 0; i < 10; ++i)
        doc.PlayStone(1 + i, 3);
    doc.GoToStart();
    for (int i = 0; i < 3; ++i)
        doc.StepForward();
    ui.saveChoices = {dir / "ten"};
    ASSERT_TRUE(mgr.OnFileSave());
    EXPECT_EQ(ReadBytes(dir / "ten.krv").size(), 2u + 80u);
    ASSERT_TRUE(mgr.OnFileNew());
    EXPECT_EQ(doc.MoveCount(), 0);
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "ten.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.CurrentMove(), 10);
    EXPECT_EQ(doc.CellAt({10, 3}), Stone::White);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "ten.krv");
}

TEST_F(GameFiles, AGameEndingInAPassOpensWithThePassPointAsLastMove)
{
    WriteBytes(dir / "p.krv", Cat({{2, 0}, Entry(4, 16), Entry(21, 21)}));
    CKarvoDocTestAccess::SetPassCount(doc, 3);
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "p.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.LastX(), 11);
    EXPECT_EQ(doc.LastY(), -11);
    EXPECT_EQ(doc.PassCount(), 0);
    EXPECT_EQ(doc.CurrentMove(), 2);
}

TEST_F(GameFiles, ABadFileAfterAModifiedGameLeavesAnEmptyBoardOnScreen)
{
    doc.PlayStone(4, 4);
    WriteBytes(dir / "bad.krv", {0xFF, 0xFF, 0x00});
    ui.answers = {PromptAnswer::No};
    const int before = view.updates;
    EXPECT_EQ(mgr.OpenDocumentFile(dir / "bad.krv"), OpenResult::Failed);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"非预期的文件格式。"}));
    EXPECT_EQ(view.updates, before + 1);
    EXPECT_EQ(doc.CellAt({4, 4}), Stone::Empty);
    EXPECT_EQ(doc.MoveCount(), 0);
    EXPECT_EQ(doc.GetTitle(), "无标题");
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GameFiles, ACountBeyondTheBoundIsAFailedOpen)
{
    const std::string sparse = dir / "sparse.krv";
    WriteBytes(sparse, EscapedCount(0x80000000U));
    // All of its 2^31 entries present, as holes: 17 GB that take no space.
    if (::truncate(sparse.c_str(), 6 + 8LL * 0x80000000U) != 0)
        GTEST_SKIP() << "the file system takes no 17 GB sparse file: " << std::strerror(errno);
    WriteBytes(dir / "huge.krv", EscapedCount(0xFFFFFFFF));

    for (const char* name : {"sparse.krv", "huge.krv"}) {
        ASSERT_TRUE(mgr.OnFileNew());
        doc.PlayStone(4, 4);
        ui.answers = {PromptAnswer::No};
        ui.messages.clear();
        EXPECT_EQ(mgr.OpenDocumentFile(dir / name), OpenResult::Failed) << name;
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"打开文档失败。"})) << name;
        EXPECT_EQ(doc.MoveCount(), 0);
        EXPECT_EQ(doc.GetTitle(), "无标题");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(GameFiles, TheLongestRecordAndOneStoneMoreOpenAndReplayToTheirEnd)
{
    doc.LoadRecord(Record(CKarvoDoc::kMaxRecordEntries));
    ui.saveChoices = {dir / "longest.krv"};
    ASSERT_TRUE(mgr.OnFileSaveAs());
    ASSERT_TRUE(mgr.OnFileNew());
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "longest.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.Moves(), Record(CKarvoDoc::kMaxRecordEntries));
    EXPECT_EQ(doc.CurrentMove(), CKarvoDoc::kMaxRecordEntries);

    // A stone at the bound: saved past it, and opened again.
    doc.PlayPass();
    ASSERT_TRUE(mgr.OnFileSave());
    ASSERT_TRUE(mgr.OnFileNew());
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "longest.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.MoveCount(), std::int32_t(CKarvoDoc::kMaxRecordEntries) + 1);
    EXPECT_EQ(doc.Moves().back(), PassPoint);
    EXPECT_EQ(doc.CurrentMove(), doc.MoveCount());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GameFiles, AfterNewSaveAsWritesAnEmptyGame)
{
    EXPECT_FALSE(doc.IsModified());
    ui.saveChoices = {dir / "empty.krv"};
    ASSERT_TRUE(mgr.OnFileSaveAs());
    EXPECT_EQ(ReadBytes(dir / "empty.krv"), (Bytes{0, 0}));
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "empty.krv"), OpenResult::AlreadyOpen);
    ASSERT_TRUE(mgr.OnFileNew());
    ASSERT_EQ(mgr.OpenDocumentFile(dir / "empty.krv"), OpenResult::Opened);
    EXPECT_EQ(doc.MoveCount(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
