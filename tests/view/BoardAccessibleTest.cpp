// What a screen reader is told of the board: its description in the panel's
// words and the name of each point.
#include "view/BoardAccessible.h"

#include "model/KarvoDoc.h"

#include <QString>

#include <functional>

#include <gtest/gtest.h>

namespace {

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// Null moves up to 60, then stones on row 1 from column 1: moves 61 on.
void PastSixty(CKarvoDoc& doc, int nStones)
{
    doc.PlayNullToMove60();
    for (int i = 1; i <= nStones; ++i)
        doc.PlayStone(1, i);
}

TEST(BoardDescription, SaysThePositionInThePanelsWords)
{
    struct Case
    {
        const char* pszWhat;
        std::function<void(CKarvoDoc&)> play;
        const char* pszDescription;
    };
    const Case cases[] = {
        {"a new game", [](CKarvoDoc&) {}, "第 0 手，下一手 黑"},
        {"black at the centre", [](CKarvoDoc& d) { d.PlayStone(10, 10); }, "第 1 手，黑1.00，下一手 白"},
        {"white at row 16, column 4",
         [](CKarvoDoc& d) {
             d.PlayStone(10, 10);
             d.PlayStone(16, 4);
         },
         "第 2 手，白2.-6-6，下一手 黑"},
        // The panel shows a pass this way only at its first drawing; the
        // description keeps saying it, and does not give the stone's point.
        {"a pass",
         [](CKarvoDoc& d) {
             d.PlayStone(16, 4);
             d.PlayPass();
         },
         "第 2 手，白2.pass，下一手 黑"},
        {"a pass replayed",
         [](CKarvoDoc& d) {
             d.PlayStone(16, 4);
             d.PlayPass();
             d.PlayStone(4, 4);
             d.StepBack();
         },
         "第 2 手，白2.pass，下一手 黑"},
        // The record holds a null move as it holds a pass.
        {"a null move",
         [](CKarvoDoc& d) {
             d.PlayStone(16, 4);
             d.PlayNullMoves(1);
         },
         "第 2 手，白2.pass，下一手 黑"},
        {"move 60, the third colour next but two", [](CKarvoDoc& d) { PastSixty(d, 0); }, "第 60 手，白60.pass，下一手 黑"},
        {"花 as move 63", [](CKarvoDoc& d) { PastSixty(d, 3); }, "第 63 手，花63.-79，下一手 黑"},
        {"the third colour next", [](CKarvoDoc& d) { PastSixty(d, 2); }, "第 62 手，白62.-89，下一手 花"},
        {"华 as move 67", [](CKarvoDoc& d) { PastSixty(d, 7); }, "第 67 手，华67.-39，下一手 白"},
        {"华 next", [](CKarvoDoc& d) { PastSixty(d, 6); }, "第 66 手，黑66.-49，下一手 华"},
        {"back at the start",
         [](CKarvoDoc& d) {
             d.PlayStone(10, 10);
             d.PlayPass();
             d.GoToStart();
         },
         "第 0 手，下一手 黑"},
    };
    for (const Case& c : cases) {
        CKarvoDoc doc;
        doc.OnNewDocument();
        c.play(doc);
        EXPECT_EQ(Utf8(BoardDescription(doc)), c.pszDescription) << c.pszWhat;
    }
}

TEST(BoardDescription, TheSameAfterThePanelDrewThePass)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    doc.PlayStone(16, 4);
    doc.PlayPass();
    const std::string before = Utf8(BoardDescription(doc));
    doc.PassLineShown();   // the panel's first drawing
    EXPECT_EQ(Utf8(BoardDescription(doc)), before);
}

TEST(PointName, CoordinatesAsThePanelGivesThemAndWhatStandsThere)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    EXPECT_EQ(Utf8(PointName(doc, {10, 10})), "0,0 空");
    EXPECT_EQ(Utf8(PointName(doc, {1, 19})), "9,9 空");
    doc.PlayStone(1, 1);    // black
    doc.PlayStone(19, 19);  // white
    EXPECT_EQ(Utf8(PointName(doc, {1, 1})), "-9,9 黑");
    EXPECT_EQ(Utf8(PointName(doc, {19, 19})), "9,-9 白");

    // The grid keeps one value for the third colour, whether it came as 花 or 华.
    CKarvoDoc third;
    third.OnNewDocument();
    PastSixty(third, 7);
    EXPECT_EQ(Utf8(PointName(third, {1, 3})), "-7,9 花");   // move 63, 花
    EXPECT_EQ(Utf8(PointName(third, {1, 7})), "-3,9 花");   // move 67, 华
    EXPECT_EQ(Utf8(PointName(third, {1, 6})), "-4,9 黑");

    // Taken away by hand: empty again.
    third.RemoveStringAt({1, 7});
    EXPECT_EQ(Utf8(PointName(third, {1, 7})), "-3,9 空");
}

} // namespace
