// A record out as SGF and back gives the same file, whatever entries it holds.
#include "ExchangeFixtures.h"
#include "RecordBytes.h"

#include "exchange/SgfReader.h"
#include "exchange/SgfWriter.h"

#include "model/KarvoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The file's record through SGF; the file as Karvo saves the record read back.
std::vector<std::uint8_t> ThroughSgf(const std::vector<std::uint8_t>& file)
{
    CKarvoDoc doc;
    EXPECT_TRUE(LoadRecord(doc, file.data(), file.size()));
    const std::string sgf = SgfText(doc.Moves(), "1.0.0.1");
    const CSgfGame game = ReadSgf(sgf.data(), sgf.size(), SgfEntryLimit());
    EXPECT_FALSE(game.refusal) << game.refusal->Describe();
    CKarvoDoc back;
    back.LoadRecord(game.moves);
    return SaveRecord(back);
}

std::vector<std::uint8_t> FileOf(const std::vector<BoardPoint>& moves)
{
    CKarvoDoc doc;
    doc.LoadRecord(moves);
    return SaveRecord(doc);
}

TEST(SgfRoundTrip, GeneratedRecordsComeBackByteForByte)
{
    std::mt19937 rng(1);
    // Past 65535 entries the file's count is escaped; past 2^20 a file opens
    // only when it holds every entry, as one saved after play at the bound does.
    std::vector<std::vector<BoardPoint>> records{{}, LongGame(), std::vector<BoardPoint>(70000, PassPoint),
                                                 std::vector<BoardPoint>(CKarvoDoc::kMaxRecordEntries + 2, {3, 3})};
    for (int size : {1, 2, 59, 60, 61, 63, 67, 68, 69, 200, 1000})
        records.push_back(RandomRecord(rng, size));
    for (const auto& moves : records) {
        const auto file = FileOf(moves);
        EXPECT_EQ(ThroughSgf(file), file) << moves.size() << " entries";
    }
}

// The record fuzzer's seeds: files cut short, with escaped counts, odd entries.
// What comes back is the file as Karvo saves what it loaded.
TEST(SgfRoundTrip, FuzzSeedsComeBackAsKarvoSavesThem)
{
    int nSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KARVO_SEEDS_DIR) / "seeds")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        CKarvoDoc doc;
        if (!LoadRecord(doc, bytes.data(), bytes.size()))
            continue;   // refused by the loader: no record to export
        EXPECT_EQ(ThroughSgf(bytes), SaveRecord(doc)) << entry.path().filename();
        ++nSeeds;
    }
    EXPECT_GE(nSeeds, 10);
}

} // namespace
