// The record fuzzer's script: each kind of byte drives the operation its header
// names, on the game the caller passed, and the work it may cost is bounded.
#include "PlayAgainstReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Script = std::vector<std::uint8_t>;

struct Expected
{
    int moves;
    int current;
    BoardPoint cell;
    StoneColor color;
};

TEST(RecordScript, EachKindOfByteDrivesItsOperation)
{
    const struct
    {
        const char* name;
        Script script;
        Expected want;
    } cases[] = {
        {"a stone", {0x00, 0x00}, {1, 1, {1, 1}, Stone::Black}},
        {"a stone in the far corner", {0x0F, 0xFF}, {1, 1, {19, 19}, Stone::Black}},
        {"a stone placed by its window", {0x16, 0x23}, {1, 1, {4, 6}, Stone::Black}},
        {"a stone on an occupied point", {0x00, 0x00, 0x00, 0x00}, {1, 1, {1, 1}, Stone::Black}},
        {"a stone without its point", {0x00}, {0, 0, {1, 1}, Stone::Empty}},
        {"a removal", {0x00, 0x00, 0x60, 0x00}, {1, 1, {1, 1}, Stone::Empty}},
        {"a pass", {0x80}, {1, 1, PassPoint, Stone::Frame}},
        {"one, three and five null moves", {0x90, 0x91, 0x92}, {9, 9, PassPoint, Stone::Black}},
        {"null moves up to move 60", {0x00, 0x00, 0x9F}, {60, 60, PassPoint, Stone::White}},
        {"a step back", {0x00, 0x00, 0xA0}, {1, 0, {1, 1}, Stone::Empty}},
        {"a removal undone by stepping", {0x00, 0x00, 0x60, 0x00, 0xA0, 0xB0}, {1, 1, {1, 1}, Stone::Black}},
        {"to the start", {0x00, 0x00, 0x90, 0xC0}, {2, 0, PassPoint, Stone::Frame}},
        {"to the start and the end", {0x00, 0x00, 0x90, 0xC0, 0xD0}, {2, 2, PassPoint, Stone::White}},
        {"Ctrl+G halfway back", {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0xC8}, {4, 2, {1, 3}, Stone::Empty}},
        {"a removal, Ctrl+G back and the end", {0x00, 0x00, 0x00, 0x01, 0x60, 0x00, 0xC8, 0xD0}, {2, 2, {1, 1}, Stone::Black}},
        {"compaction and every search", {0xE0, 0x00, 0x00, 0xF0, 0xE8, 0x10, 0x10}, {2, 2, {2, 1}, Stone::White}},
        {"a removal undone by reopening", {0x00, 0x00, 0x60, 0x00, 0xFF}, {1, 1, {1, 1}, Stone::Black}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKarvoDoc doc;
        doc.OnNewDocument();
        ASSERT_EQ(PlayAgainstReference(doc, c.script.data(), c.script.size()), "");
        EXPECT_EQ(doc.MoveCount(), c.want.moves);
        EXPECT_EQ(doc.CurrentMove(), c.want.current);
        EXPECT_EQ(doc.CellAt(c.want.cell), c.want.color);
    }
}

TEST(RecordScript, OpensTheRecordItIsGivenFirst)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.LoadRecord({{3, 3}, {3, 4}, {21, 21}});
    const Script script = {0xA0};
    ASSERT_EQ(PlayAgainstReference(doc, script.data(), script.size()), "");
    EXPECT_EQ(doc.CurrentMove(), 2);
    EXPECT_EQ(doc.CellAt({3, 4}), Stone::White);
}

// A long game stepped back over and over stops once its work is spent.
TEST(RecordScript, StopsWhenItsWorkIsSpent)
{
    Script script = {0x9F};
    script.insert(script.end(), 60, 0xA0);
    CKarvoDoc doc;
    doc.OnNewDocument();
    ASSERT_EQ(PlayAgainstReference(doc, script.data(), script.size()), "");
    EXPECT_GT(doc.CurrentMove(), 0);
    EXPECT_LT(doc.CurrentMove(), 60);
}

} // namespace
