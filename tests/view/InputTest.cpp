#include "resources/CommandIds.h"
#include "Redraws.h"
#include "DocTestAccess.h"
#include "framework/qt/MessageSink.h"
#include "view/BoardFixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Messages = std::vector<std::string>;

struct CUpdateCounter : CDocumentObserver
{
    int m_nUpdates = 0;
    void OnDocumentChanged(DocChange changes) override
    {
        if (RedrawsFor(changes))
            ++m_nUpdates;
    }
};

// The document's answers for the navigation commands, as the frame's route gives them.
std::optional<bool> NavigationEnabled(const CKarvoDoc& doc, unsigned nID)
{
    if (nID == KarvoCmd::StepBack || nID == KarvoCmd::GoToStart)
        return doc.CanStepBack();
    if (nID == KarvoCmd::StepForward || nID == KarvoCmd::GoToEnd)
        return doc.CanStepForward();
    return std::nullopt;
}

class BoardInput : public testing::Test
{
protected:
    BoardInput()
        : docCommands([this](unsigned nID) { return NavigationEnabled(board.doc, nID); })
        , route{&board.view, &docCommands}
    {
        board.view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&board.view));
        board.doc.AddObserver(&counter);
    }
    ~BoardInput() override { board.doc.RemoveObserver(&counter); }

    void Press(Qt::MouseButton button, BoardPoint p, int dx = 0, int dy = 0)
    {
        QTest::mouseClick(&board.view, button, Qt::NoModifier, CBoardFixture::At(p, dx, dy));
    }

    CMessageSink sink;
    CBoardFixture board;
    CUpdateCounter counter;
    CUpdateOnlyTarget docCommands;
    CCommandRoute route;
};

TEST_F(BoardInput, LeftClickPlaysAndAnOccupiedPointIsRefused)
{
    Press(Qt::LeftButton, {4, 4}, 14, 19);   // the far corner of the point's band
    EXPECT_EQ(board.doc.CellAt({4, 4}), Stone::Black);
    EXPECT_TRUE(board.doc.IsModified());
    EXPECT_EQ(counter.m_nUpdates, 1);
    Press(Qt::LeftButton, {4, 5});
    EXPECT_TRUE(sink.Take().empty());

    board.doc.SetModifiedFlag(false);
    for (BoardPoint p : {BoardPoint{4, 4}, BoardPoint{4, 5}}) {
        Press(Qt::LeftButton, p, -15, -10);
        EXPECT_EQ(sink.Take(), Messages{"禁手!"});
    }
    EXPECT_EQ(board.doc.CurrentMove(), 2);
    EXPECT_EQ(board.doc.LastX(), -5);
    EXPECT_FALSE(board.doc.IsModified());
}

TEST_F(BoardInput, RightClickRemovesTheWholeStringByHand)
{
    board.Play({{5, 5}, {1, 1}, {5, 6}});   // black string of two, a white stone apart
    board.doc.SetModifiedFlag(false);
    const int updates = counter.m_nUpdates;

    Press(Qt::RightButton, {5, 6});
    EXPECT_EQ(board.doc.CellAt({5, 5}), Stone::Empty);
    EXPECT_EQ(board.doc.CellAt({5, 6}), Stone::Empty);
    EXPECT_EQ(board.doc.CellAt({1, 1}), Stone::White);
    EXPECT_EQ(board.doc.CurrentMove(), 3);
    EXPECT_EQ(board.doc.MoveCount(), 3);
    EXPECT_FALSE(board.doc.IsModified());
    EXPECT_EQ(counter.m_nUpdates, updates + 1);

    Press(Qt::RightButton, {5, 5});
    EXPECT_EQ(sink.Take(), Messages{"无效点!"});

    // Stepping back rebuilds the position: the removed stones return, but for the one stepped over.
    EXPECT_TRUE(route.Execute(KarvoCmd::StepBack));
    EXPECT_EQ(board.doc.CellAt({5, 5}), Stone::Black);
    EXPECT_EQ(board.doc.CellAt({5, 6}), Stone::Empty);
}

TEST_F(BoardInput, PressesOutsideTheAcceptedSquareDoNothing)
{
    board.Play({{1, 1}, {19, 19}});
    const auto before = GridOf(board.doc);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        for (QPoint at : {QPoint(84, 40), QPoint(655, 300), QPoint(100, 29), QPoint(640, 600), QPoint(700, 650)})
            QTest::mouseClick(&board.view, button, Qt::NoModifier, at);
    EXPECT_TRUE(sink.Take().empty());
    EXPECT_EQ(GridOf(board.doc), before);
    EXPECT_EQ(board.doc.MoveCount(), 2);
}

TEST_F(BoardInput, DoubleClickActsOnce)
{
    // Through the window, so that the application itself turns the second press into a double click.
    QWindow* pWindow = board.view.windowHandle();
    ASSERT_NE(pWindow, nullptr);
    QTest::mouseDClick(pWindow, Qt::LeftButton, Qt::NoModifier, CBoardFixture::At({9, 9}));
    EXPECT_EQ(board.doc.MoveCount(), 1);
    EXPECT_TRUE(sink.Take().empty());
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseDClick(pWindow, Qt::RightButton, Qt::NoModifier, CBoardFixture::At({9, 9}));
    EXPECT_EQ(board.doc.CellAt({9, 9}), Stone::Empty);
    EXPECT_TRUE(sink.Take().empty());   // no "无效点!" for the second press
}

TEST_F(BoardInput, SteppingBackThenPlayingCutsTheRecord)
{
    for (int col = 1; col <= 10; ++col)
        board.doc.PlayStone(2, col);
    for (int i = 0; i < 3; ++i)
        route.Execute(KarvoCmd::StepBack);
    Press(Qt::LeftButton, {12, 12});
    EXPECT_EQ(board.doc.MoveCount(), 8);
    EXPECT_EQ(board.doc.Moves().back(), (BoardPoint{12, 12}));
}

TEST_F(BoardInput, AboutPointCommandAnswersForTheUpperLeftStarPointOnly)
{
    board.Play({{10, 10}});
    EXPECT_TRUE(route.Execute(KarvoCmd::AboutPoint));
    EXPECT_EQ(sink.Take(), Messages{"无效点!"});
    board.doc.PlayStone(4, 4);
    CKarvoDocTestAccess::SetCell(board.doc, {4, 4}, Stone::Third);
    const int updates = counter.m_nUpdates;
    route.Execute(KarvoCmd::AboutPoint);
    EXPECT_EQ(sink.Take(), Messages{"有效点!"});
    EXPECT_EQ(board.doc.CellAt({4, 4}), Stone::Third);
    EXPECT_EQ(counter.m_nUpdates, updates);
}

TEST_F(BoardInput, NavigationFollowsTheDocumentsEnablingAndRepaintsOnce)
{
    for (unsigned nID : {KarvoCmd::StepBack, KarvoCmd::GoToStart, KarvoCmd::StepForward, KarvoCmd::GoToEnd})
        EXPECT_FALSE(route.Execute(nID)) << nID;   // a new game: all disabled
    EXPECT_EQ(counter.m_nUpdates, 0);

    board.Play({{1, 1}, {2, 2}, {3, 3}});
    const struct
    {
        unsigned nID;
        int nMoveAfter;
    } steps[] = {{KarvoCmd::StepBack, 2}, {KarvoCmd::GoToStart, 0}, {KarvoCmd::StepForward, 1}, {KarvoCmd::GoToEnd, 3}};
    for (const auto& step : steps) {
        const int updates = counter.m_nUpdates;
        EXPECT_TRUE(route.Execute(step.nID));
        EXPECT_EQ(board.doc.CurrentMove(), step.nMoveAfter);
        EXPECT_EQ(counter.m_nUpdates, updates + 1);
    }
    EXPECT_FALSE(route.IsEnabled(KarvoCmd::StepForward));
    EXPECT_TRUE(route.IsEnabled(KarvoCmd::StepBack));
}

TEST_F(BoardInput, PassAndNullMovesRepaintOncePerStep)
{
    const struct
    {
        unsigned nID;
        int nSteps;
    } commands[] = {{KarvoCmd::Pass, 1}, {KarvoCmd::NullMove, 1}, {KarvoCmd::NullMoves3, 3}, {KarvoCmd::NullMoves5, 5}};
    int move = 0;
    for (const auto& command : commands) {
        const int updates = counter.m_nUpdates;
        EXPECT_TRUE(route.IsEnabled(command.nID));
        EXPECT_TRUE(route.Execute(command.nID));
        move += command.nSteps;
        EXPECT_EQ(board.doc.CurrentMove(), move);
        EXPECT_EQ(counter.m_nUpdates, updates + command.nSteps);
    }
    EXPECT_EQ(board.doc.PassCount(), 1);

    route.Execute(KarvoCmd::NullToMove60);
    EXPECT_EQ(board.doc.CurrentMove(), 60);
    const int updates = counter.m_nUpdates;
    route.Execute(KarvoCmd::NullToMove60);   // already there: nothing, not even a repaint
    EXPECT_EQ(board.doc.CurrentMove(), 60);
    EXPECT_EQ(counter.m_nUpdates, updates);
    Press(Qt::LeftButton, {10, 10});
    EXPECT_EQ(board.doc.CurrentMove(), 61);
}

TEST_F(BoardInput, InitialUpdateShowsAnOpenedRecordAtItsEnd)
{
    board.doc.LoadRecord({{4, 4}, PassPoint, {16, 16}});   // as a file load leaves it
    board.doc.SendInitialUpdate();
    EXPECT_EQ(board.doc.CurrentMove(), 3);
    EXPECT_EQ(board.doc.CellAt({16, 16}), Stone::Black);
    EXPECT_GE(counter.m_nUpdates, 1);
    EXPECT_TRUE(route.IsEnabled(KarvoCmd::StepBack));
    EXPECT_FALSE(route.IsEnabled(KarvoCmd::GoToEnd));
}

} // namespace

// On a denser screen a press lands between logical pixels: it belongs to the
// logical pixel that holds it, never to the nearest one.
TEST_F(BoardInput, APressBetweenLogicalPixelsBelongsToThePixelThatHoldsIt)
{
    struct Case
    {
        double ratio;
        int nDeviceX;                    // device pixel column of the press, at row 40
        std::optional<BoardPoint> hit;
    };
    const Case cases[] = {
        {2.0, 169, std::nullopt},        // 84.5: just outside the accepted square
        {2.0, 170, BoardPoint{1, 1}},    // 85.0
        {2.0, 229, BoardPoint{1, 1}},    // 114.5: still the first column's band
        {2.0, 230, BoardPoint{1, 2}},    // 115.0
        {1.5, 127, std::nullopt},        // 84.67
        {1.5, 128, BoardPoint{1, 1}},    // 85.33
        {1.5, 172, BoardPoint{1, 1}},    // 114.67
        {1.5, 173, BoardPoint{1, 2}},    // 115.33
        {2.0, 1309, BoardPoint{1, 19}},  // 654.5: the last column, inside
        {2.0, 1310, std::nullopt},       // 655.0: outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", device x " << c.nDeviceX);
        board.doc.OnNewDocument();
        const QPointF at(c.nDeviceX / c.ratio, 40.0);   // in the first row's band
        QMouseEvent press(QEvent::MouseButtonPress, at, board.view.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&board.view, &press);
        if (c.hit) {
            EXPECT_EQ(board.doc.MoveCount(), 1);
            EXPECT_EQ(board.doc.CellAt({c.hit->row, c.hit->col}), Stone::Black);
        } else {
            EXPECT_EQ(board.doc.MoveCount(), 0);
        }
    }
    EXPECT_TRUE(sink.Take().empty());
}
