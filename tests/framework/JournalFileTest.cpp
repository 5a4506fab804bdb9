// The journal's bytes: a whole content, the blocks that change it, and what
// a journal torn or changed anywhere reads as.
#include "FileTestSupport.h"

#include "framework/core/JournalFile.h"

#include <random>

namespace {

const CJournalContent kGame{"/home/u/游戏.krv", "游戏.krv", CFileIdentity{64769, 1234567, 42, 1700000000, 999999999},
                            Pattern(48, 3)};

// A journal and the content after each of its blocks: the first is the whole
// content, each one after a random cut and append.
struct Written
{
    Bytes bytes;
    std::vector<std::size_t> ends;   // where each block ends
    std::vector<CJournalContent> states;
};

Written RandomJournal(std::mt19937& random, std::size_t nChanges)
{
    Written w;
    CJournalContent content = kGame;
    content.body = Pattern(random() % 64, std::uint8_t(random()));
    w.bytes = JournalBytesOf(content);
    w.ends.push_back(w.bytes.size());
    w.states.push_back(content);
    for (std::size_t i = 0; i < nChanges; ++i) {
        const std::size_t nCut = content.body.empty() ? 0 : random() % (content.body.size() + 1);
        const Bytes added = Pattern(random() % 24, std::uint8_t(random()));
        content.body.resize(nCut);
        content.body.insert(content.body.end(), added.begin(), added.end());
        const Bytes block = JournalChangeBytes(nCut, added.data(), added.size(), content.body.size());
        w.bytes.insert(w.bytes.end(), block.begin(), block.end());
        w.ends.push_back(w.bytes.size());
        w.states.push_back(content);
    }
    return w;
}

TEST(JournalFile, WholeAndChangedContentReadsBack)
{
    EXPECT_EQ(DecodeJournal(JournalBytesOf(kGame)), kGame);
    const CJournalContent untitled{"", "无标题", std::nullopt, {}};
    EXPECT_EQ(DecodeJournal(JournalBytesOf(untitled)), untitled);

    // Appended to: cut inside, cut to nothing, grown; a change of nothing.
    Bytes bytes = JournalBytesOf(kGame);
    CJournalContent want = kGame;
    const struct
    {
        std::uint64_t nCut;
        Bytes added;
    } changes[] = {{40, Pattern(16, 9)}, {0, {}}, {0, Pattern(8, 1)}, {8, Pattern(800, 2)}, {808, {}}};
    for (const auto& c : changes) {
        want.body.resize(c.nCut);
        want.body.insert(want.body.end(), c.added.begin(), c.added.end());
        const Bytes block = JournalChangeBytes(c.nCut, c.added.data(), c.added.size(), want.body.size());
        bytes.insert(bytes.end(), block.begin(), block.end());
        EXPECT_EQ(DecodeJournal(bytes), want) << c.nCut;
    }
}

TEST(JournalFile, TextsLongerThanAJournalKeepsAreCutAtACharacter)
{
    CJournalContent long_ = kGame;
    long_.strPath = "/" + std::string(kMaxJournalText, 'a') + "游";   // the cut falls inside the last character
    const auto read = DecodeJournal(JournalBytesOf(long_));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->strPath, long_.strPath.substr(0, kMaxJournalText));
    EXPECT_EQ(read->body, kGame.body);
}

TEST(JournalFile, WithoutAWholeFirstBlockNothingIsRead)
{
    const Bytes good = JournalBytesOf(kGame);
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"a game file", Pattern(40, 1)},
        {"the signature alone", Bytes(good.begin(), good.begin() + 8)},
        {"an earlier journal", with([](Bytes& b) { b[7] = '1'; })},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"a payload longer than the file", with([](Bytes& b) { b[8 + 4 + 7] = 0x7F; })},
        {"a changed byte", with([](Bytes& b) { b[30] ^= 0x20; })},
        {"a NUL in the path", JournalBytesOf({std::string("/a\0b.krv", 8), "b.krv", std::nullopt, {}})},
        {"a change block first", with([](Bytes& b) {
             const Bytes change = JournalChangeBytes(0, nullptr, 0, 0);
             b.resize(8);
             b.insert(b.end(), change.begin(), change.end());
         })},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeJournal(c.bytes)) << c.what;
}

// A kill tears the last block; a disk can change any byte. Whatever is left
// reads as the content after the last block that is still whole, never as
// anything else, and never reads outside the bytes.
TEST(JournalFile, ATornOrChangedJournalReadsAsItsLastWholeState)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        const Written w = RandomJournal(random, 1 + random() % 12);
        // Cut at every length.
        for (std::size_t n = 0; n <= w.bytes.size(); ++n) {
            const auto read = DecodeJournal(w.bytes.data(), n);
            const auto whole = std::upper_bound(w.ends.begin(), w.ends.end(), n) - w.ends.begin();
            if (whole == 0)
                ASSERT_FALSE(read) << n;
            else
                ASSERT_EQ(read, w.states[whole - 1]) << "cut at " << n;
        }
        // One byte changed, anywhere: the blocks before it stand.
        for (int k = 0; k < 50; ++k) {
            Bytes bytes = w.bytes;
            const std::size_t at = random() % bytes.size();
            bytes[at] ^= std::uint8_t(1 + random() % 255);
            const auto read = DecodeJournal(bytes);
            const auto block = std::upper_bound(w.ends.begin(), w.ends.end(), at) - w.ends.begin();
            if (block == 0)
                ASSERT_FALSE(read) << at;
            else
                ASSERT_EQ(read, w.states[block - 1]) << "changed at " << at;
        }
        // Garbage after the end is a torn block: nothing changes.
        Bytes bytes = w.bytes;
        const Bytes junk = Pattern(random() % 64, std::uint8_t(random()));
        bytes.insert(bytes.end(), junk.begin(), junk.end());
        ASSERT_EQ(DecodeJournal(bytes), w.states.back());
    }
}

} // namespace
