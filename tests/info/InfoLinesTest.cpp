#include "info/InfoLines.h"
#include "DocTestAccess.h"
#include "info/KarvoInfoView.h"
#include "model/KarvoDoc.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The texts by the top of their line, as one drawing of the panel shows them
// (and then tells the document); every line starts at x 20.
std::map<int, std::string> LinesOf(CKarvoDoc& doc)
{
    std::map<int, std::string> out;
    for (const CInfoLine& line : ComposeInfoLines(doc)) {
        EXPECT_EQ(line.x, 20);
        EXPECT_TRUE(out.emplace(line.y, line.strText).second) << "two lines at " << line.y;
    }
    doc.PassLineShown();
    return out;
}

struct NewGame
{
    CKarvoDoc doc;
    NewGame() { doc.OnNewDocument(); }
};

TEST(InfoLines, NewGame)
{
    NewGame g;
    const std::map<int, std::string> expected = {
        {20, "第 0 回"},      {45, "第 0 手"},      {105, "黑1.……"}, {130, "白2.……"},
        {155, "黑3.……"}, {180, "白4.……"}, {330, "共计虚着pass 0手"},
    };
    EXPECT_EQ(LinesOf(g.doc), expected);
}

TEST(InfoLines, ComingColoursAcrossTheStartOfTheCycle)
{
    const struct
    {
        int move;
        std::vector<std::string> coming;
    } cases[] = {
        {58, {"黑59.……", "白60.……", "黑61.……", "白62.……"}},
        {59, {"白60.……", "黑61.……", "白62.……", "花63.……"}},
        {63, {"黑64.……", "白65.……", "黑66.……", "华67.……"}},
    };
    for (const auto& c : cases) {
        NewGame g;
        CKarvoDocTestAccess::SetCurrentMove(g.doc, c.move);
        auto lines = LinesOf(g.doc);
        EXPECT_EQ((std::vector<std::string>{lines[105], lines[130], lines[155], lines[180]}), c.coming) << c.move;
    }
}

TEST(InfoLines, LastMoveLineAndTheOneShotPass)
{
    NewGame g;
    g.doc.PlayStone(10, 10);
    EXPECT_EQ(LinesOf(g.doc)[80], "黑1.00");
    for (int i = 2; i <= 11; ++i)
        g.doc.PlayStone(1 + i, 1);
    g.doc.PlayStone(16, 4);   // move 12, white
    EXPECT_EQ(LinesOf(g.doc)[80], "白12.-6-6");

    g.doc.PlayPass();   // move 13
    auto first = LinesOf(g.doc);
    EXPECT_EQ(first[80], "黑13.pass");
    EXPECT_EQ(first[330], "共计虚着pass 1手");
    EXPECT_EQ(g.doc.JustPassed(), 0);
    EXPECT_EQ(LinesOf(g.doc)[80], "黑13.-6-6");
}

TEST(InfoLines, TwoUndrawnPassesKeepTheCoordinateFormAndTheMarker)
{
    NewGame g;
    g.doc.PlayStone(7, 13);
    g.doc.PlayPass();
    g.doc.PlayPass();
    EXPECT_EQ(LinesOf(g.doc)[80], "黑3.33");
    EXPECT_EQ(g.doc.JustPassed(), 2);
    g.doc.PlayPass();
    EXPECT_EQ(LinesOf(g.doc)[80], "白4.33");
    EXPECT_EQ(g.doc.JustPassed(), 3);
}

TEST(InfoLines, ReplayedPassShowsThePassPointsCoordinates)
{
    NewGame g;
    for (int i = 1; i <= 12; ++i)
        g.doc.PlayStone(i, 2);
    g.doc.PlayPass();
    EXPECT_EQ(LinesOf(g.doc).at(80), "黑13.pass");
    g.doc.StepBack();
    g.doc.StepForward();
    const auto lines = LinesOf(g.doc);
    EXPECT_EQ(lines.at(80), "黑13.11-11");
    g.doc.GoToStart();
    EXPECT_EQ(LinesOf(g.doc).count(80), 0u);
    EXPECT_EQ(LinesOf(g.doc).at(330), "共计虚着pass 0手");
}

// Dark pixels of the panel within rows [top, bottom).
int InkInRows(const QImage& image, int top, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(InfoView, DrawsEachLineFromItsTopLeftCorner)
{
    NewGame g;
    CKarvoInfoView view;
    view.SetDocument(&g.doc);
    view.resize(250, 400);
    QImage image = view.grab().toImage();
    EXPECT_EQ(InkInRows(image, 0, 20), 0);
    EXPECT_GT(InkInRows(image, 20, 40), 0);
    EXPECT_EQ(InkInRows(image, 72, 104), 0);   // no last-move line at move 0
    EXPECT_GT(InkInRows(image, 330, 350), 0);
    for (int y = 0; y < image.height(); ++y)
        ASSERT_EQ(qGray(image.pixel(19, y)), 255) << y;   // nothing left of x 20

    g.doc.PlayPass();
    image = view.grab().toImage();
    EXPECT_GT(InkInRows(image, 80, 100), 0);
    EXPECT_EQ(g.doc.JustPassed(), 0);   // the drawing consumed it
}

} // namespace
