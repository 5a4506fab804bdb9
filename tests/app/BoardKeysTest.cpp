// The board's keys and wheel, as real events to the window, in each pane.
#include "FrameFixture.h"
#include "Redraws.h"
#include "DocTestAccess.h"
#include "framework/FileTestSupport.h"
#include "resources/CommandIds.h"
#include "view/KarvoView.h"
#include "info/KarvoInfoView.h"

#include <QWheelEvent>

namespace {

constexpr int kMoves = 25;

struct UpdateCounter : CDocumentObserver
{
    int n = 0;
    void OnDocumentChanged(DocChange changes) override
    {
        if (RedrawsFor(changes))
            ++n;
    }
};

class BoardKeys : public FrameTest
{
protected:
    BoardKeys()
    {
        ShowActive();
        PlayStones(19);
        doc.PlayPass();
        doc.PlayNullMoves(5);   // 25 moves, passes counted
        doc.AddObserver(&counter);
    }
    ~BoardKeys() override { doc.RemoveObserver(&counter); }

    // Keys go where the window's keyboard goes: the focused pane.
    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(frame.windowHandle(), static_cast<Qt::Key>(nKey), modifiers);
    }
    void Wheel(int nDelta)
    {
        CKarvoView* pBoard = frame.GetBoardView();
        const QPointF at(300, 300);
        QWheelEvent event(at, pBoard->mapToGlobal(at), QPoint(), QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pBoard, &event);
    }
    void ActivateInfoPane()
    {
        Press(Qt::Key_F6);
        ASSERT_EQ(frame.GetActiveView(), frame.GetInfoView());
    }
    // Where the game stands before a key: a copy to step by the menu's commands.
    void Remember()
    {
        stepped.OnNewDocument();
        stepped.LoadRecord(doc.Moves());
        stepped.GoToMove(doc.CurrentMove());
        // What replay leaves alone depends on what came before: as it is now.
        CKarvoDocTestAccess::SetLastMove(stepped, doc.LastX(), doc.LastY(), doc.LastColor());
        CKarvoDocTestAccess::SetPassCount(stepped, doc.PassCount());
        CKarvoDocTestAccess::SetJustPassed(stepped, doc.JustPassed());
    }
    // The key left the game as stepping the copy to nMove does (or, for Home
    // and End, the commands going to the ends).
    void ExpectAsStepped(int nMove, bool bToAnEnd = false)
    {
        if (bToAnEnd)
            nMove == 0 ? stepped.GoToStart() : stepped.GoToEnd();
        while (stepped.CurrentMove() > nMove)
            stepped.StepBack();
        while (stepped.CurrentMove() < nMove)
            stepped.StepForward();
        EXPECT_EQ(doc.CurrentMove(), nMove);
        EXPECT_EQ(GridOf(doc), GridOf(stepped));
        EXPECT_EQ(doc.Round(), stepped.Round());
        EXPECT_EQ(doc.LastColor(), stepped.LastColor());
        EXPECT_EQ(doc.LastX(), stepped.LastX());
        EXPECT_EQ(doc.LastY(), stepped.LastY());
        EXPECT_EQ(doc.PassCount(), stepped.PassCount());
    }

    CKarvoDoc stepped;
    ScriptedUI ui;   // after the frame's message sink: it answers first
    UpdateCounter counter;
};

TEST_F(BoardKeys, EachKeyAtTheEndsAndInTheMiddle)
{
    const struct
    {
        int nKey;
        int nFrom;
        int nTo;
    } cases[] = {
        {Qt::Key_Left, kMoves, kMoves - 1}, {Qt::Key_Left, 12, 11}, {Qt::Key_Left, 0, 0},
        {Qt::Key_Right, 0, 1}, {Qt::Key_Right, 12, 13}, {Qt::Key_Right, kMoves, kMoves},
        {Qt::Key_Home, 12, 0}, {Qt::Key_Home, 0, 0},
        {Qt::Key_End, 12, kMoves}, {Qt::Key_End, kMoves, kMoves},
        {Qt::Key_PageUp, kMoves, kMoves - 10}, {Qt::Key_PageUp, 12, 2}, {Qt::Key_PageUp, 4, 0}, {Qt::Key_PageUp, 0, 0},
        {Qt::Key_PageDown, 0, 10}, {Qt::Key_PageDown, 12, 22}, {Qt::Key_PageDown, 20, kMoves},
        {Qt::Key_PageDown, kMoves, kMoves},
    };
    ASSERT_EQ(frame.GetActiveView(), frame.GetBoardView());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.nKey << std::dec << " from " << c.nFrom);
        doc.GoToStart();
        doc.GoToMove(c.nFrom);
        Remember();
        Press(c.nKey);
        ExpectAsStepped(c.nTo, c.nKey == Qt::Key_Home || c.nKey == Qt::Key_End);
        // What the commands' states follow came along: step back is enabled as the position says.
        EXPECT_EQ(frame.GetCommandAction(KarvoCmd::StepBack)->isEnabled(), c.nTo != 0);
    }
    // With a modifier they are not the board's keys.
    doc.GoToMove(12);
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(doc.CurrentMove(), 12);
}

TEST_F(BoardKeys, WheelStepsOneMovePerNotchUpIsBack)
{
    doc.GoToMove(12);
    Wheel(120);
    EXPECT_EQ(doc.CurrentMove(), 11);
    Wheel(-120 * 3);
    EXPECT_EQ(doc.CurrentMove(), 14);
    // Half notches add up to one.
    Wheel(-60);
    EXPECT_EQ(doc.CurrentMove(), 14);
    Wheel(-60);
    EXPECT_EQ(doc.CurrentMove(), 15);
    // Stopping at the ends.
    Remember();
    Wheel(-120 * 40);
    ExpectAsStepped(kMoves);
    Remember();
    Wheel(120 * 40);
    ExpectAsStepped(0);
    Wheel(120);
    EXPECT_EQ(doc.CurrentMove(), 0);
}

TEST_F(BoardKeys, NothingWithTheInfoPaneActive)
{
    doc.GoToMove(12);
    ActivateInfoPane();
    const auto board = GridOf(doc);
    for (int nKey : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown})
        Press(nKey);
    Press(Qt::Key_G, Qt::ControlModifier);
    Wheel(120);
    Wheel(-240);
    EXPECT_EQ(doc.CurrentMove(), 12);
    EXPECT_EQ(GridOf(doc), board);
    EXPECT_TRUE(ui.moveRanges.empty());
    // Back on the board, they work again.
    Press(Qt::Key_F6);
    Press(Qt::Key_Left);
    EXPECT_EQ(doc.CurrentMove(), 11);
}

TEST_F(BoardKeys, GoToAMoveInOneRepaintAsSteppingLeavesIt)
{
    for (int nTo : {0, 1, kMoves / 2, kMoves - 1, kMoves}) {
        for (int nFrom : {0, kMoves / 2, kMoves}) {
            SCOPED_TRACE(testing::Message() << "from " << nFrom << " to " << nTo);
            doc.GoToStart();
            doc.GoToMove(nFrom);
            Remember();
            ui.moveNumbers.push_back(nTo);
            counter.n = 0;
            Press(Qt::Key_G, Qt::ControlModifier);
            ASSERT_FALSE(ui.moveRanges.empty());
            EXPECT_EQ(ui.moveRanges.back(), std::make_pair(nFrom, kMoves));
            EXPECT_EQ(counter.n, nTo == nFrom ? 0 : 1);   // the same position: nothing to repaint
            ExpectAsStepped(nTo);
        }
    }
    // Cancelled: nothing moves and nothing repaints.
    doc.GoToMove(7);
    counter.n = 0;
    Press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentMove(), 7);
    EXPECT_EQ(counter.n, 0);
}

TEST_F(BoardKeys, GoToAMoveNeedsARecord)
{
    doc.OnNewDocument();
    Press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(ui.moveRanges.empty());
}

} // namespace
