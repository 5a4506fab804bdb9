#include "app/KarvoApp.h"
#include "app/MainFrame.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"
#include "framework/qt/MessageSink.h"
#include "info/KarvoInfoView.h"
#include "view/KarvoView.h"
#include "framework/qt/WaitUntil.h"

#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainFrame : public testing::Test
{
protected:
    MainFrame() : frame(doc) { doc.OnNewDocument(); }
    void ShowAt(int width)
    {
        frame.resize(width, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void Click(QWidget* pView, QPoint at) { QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, at); }

    CMessageSink sink;
    CKarvoDoc doc;
    CMainFrame frame;
};

TEST_F(MainFrame, FixedTitleAndTwoPanesOfTheOneDocument)
{
    EXPECT_EQ(frame.windowTitle(),
              QString::fromUtf8("Lumi式三色围棋Karvo1.1") + QString(21, QLatin1Char(' '))
                  + QString::fromUtf8("…… Lumi three colors Go Lumi围 ……"));
    QSplitter* pSplitter = frame.GetSplitter();
    ASSERT_EQ(pSplitter->count(), 2);
    EXPECT_EQ(pSplitter->widget(0), frame.GetBoardView());
    EXPECT_EQ(pSplitter->widget(1), frame.GetInfoView());
    EXPECT_EQ(frame.GetBoardView()->GetDocument(), &doc);
    EXPECT_EQ(frame.GetInfoView()->GetDocument(), &doc);
    EXPECT_EQ(frame.GetActiveView(), frame.GetBoardView());
}

TEST_F(MainFrame, AnOverlappedWindowWithEveryBox)
{
    // Caption, system menu and the close, minimise and maximise boxes; not a
    // dialog, a tool window or one that stays on top.
    const Qt::WindowFlags flags = frame.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    EXPECT_FALSE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
}

TEST_F(MainFrame, BoardColumnKeepsItsWidthAndThePanelTakesTheRest)
{
    ShowAt(1024);
    QSplitter* pSplitter = frame.GetSplitter();
    EXPECT_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    EXPECT_EQ(frame.GetInfoView()->width(), pSplitter->width() - CMainFrame::kBoardPaneWidth - pSplitter->handleWidth());
    frame.resize(1200, 700);
    EXPECT_SOON_EQ(frame.GetSplitter()->width(), 1200);
    EXPECT_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    // Too narrow for both: the board takes it all and the panel disappears.
    frame.resize(700, 700);
    EXPECT_SOON_EQ(frame.GetSplitter()->width(), 700);
    EXPECT_FALSE(frame.GetInfoView()->isVisible());
    EXPECT_FALSE(pSplitter->handle(1)->isVisible());
    EXPECT_EQ(frame.GetBoardView()->width(), 700);
}

TEST_F(MainFrame, SplitterGivesTheBoardItsWidthBackAndKeepsADraggedBar)
{
    ShowAt(1024);
    QSplitter* pSplitter = frame.GetSplitter();
    // After a narrow spell the board column is 750 again.
    frame.resize(600, 700);
    EXPECT_SOON_EQ(pSplitter->width(), 600);
    EXPECT_EQ(frame.GetInfoView()->width(), 0);
    frame.resize(1024, 700);
    EXPECT_SOON_EQ(pSplitter->width(), 1024);
    EXPECT_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    // Exactly the board column and the bar: still no room for the panel, and
    // no bar either: the board takes the whole width.
    for (int nWidth : {CMainFrame::kBoardPaneWidth, CMainFrame::kBoardPaneWidth + pSplitter->handleWidth()}) {
        frame.resize(nWidth, 700);
        EXPECT_SOON_EQ(pSplitter->width(), nWidth);
        EXPECT_FALSE(frame.GetInfoView()->isVisible()) << nWidth;
        EXPECT_FALSE(pSplitter->handle(1)->isVisible()) << nWidth;
        EXPECT_EQ(frame.GetBoardView()->width(), nWidth);
    }
    // One pixel more: the bar and a panel one pixel wide.
    frame.resize(CMainFrame::kBoardPaneWidth + pSplitter->handleWidth() + 1, 700);
    EXPECT_SOON(frame.GetInfoView()->isVisible());
    EXPECT_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    EXPECT_EQ(frame.GetInfoView()->width(), 1);

    // Dragging the bar moves the split, and a later resize keeps it.
    frame.resize(1024, 700);
    EXPECT_SOON_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth);
    QWidget* pHandle = pSplitter->handle(1);
    const QPoint grip = pHandle->rect().center();
    QTest::mousePress(pHandle, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(pHandle, grip - QPoint(150, 0));
    QTest::mouseRelease(pHandle, Qt::LeftButton, Qt::NoModifier, grip - QPoint(150, 0));
    EXPECT_SOON_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth - 150);
    frame.resize(1200, 700);
    EXPECT_SOON_EQ(pSplitter->width(), 1200);
    EXPECT_EQ(frame.GetBoardView()->width(), CMainFrame::kBoardPaneWidth - 150);
    EXPECT_EQ(frame.GetInfoView()->width(), 1200 - (CMainFrame::kBoardPaneWidth - 150) - pSplitter->handleWidth());
}

TEST_F(MainFrame, ActivePaneDecidesWhereCommandsGo)
{
    ShowAt(1024);
    Click(frame.GetBoardView(), {370, 310});
    EXPECT_EQ(doc.CurrentMove(), 1);
    EXPECT_TRUE(frame.IsCommandEnabled(KarvoCmd::Pass));

    Click(frame.GetInfoView(), {50, 50});
    EXPECT_EQ(frame.GetActiveView(), frame.GetInfoView());
    EXPECT_FALSE(frame.IsCommandEnabled(KarvoCmd::Pass));
    EXPECT_FALSE(frame.IsCommandEnabled(KarvoCmd::AboutPoint));
    EXPECT_FALSE(frame.IsCommandEnabled(StdCmd::FilePrint));
    // Navigation keeps the document's enabling but does nothing; null moves reach the frame's empty handler.
    EXPECT_TRUE(frame.IsCommandEnabled(KarvoCmd::StepBack));
    EXPECT_FALSE(frame.RouteCommand(KarvoCmd::StepBack));
    EXPECT_TRUE(frame.IsCommandEnabled(KarvoCmd::NullMoves5));
    EXPECT_TRUE(frame.RouteCommand(KarvoCmd::NullMoves5));
    EXPECT_EQ(doc.CurrentMove(), 1);
    EXPECT_EQ(doc.MoveCount(), 1);

    Click(frame.GetBoardView(), {5, 5});   // outside the board: activates, plays nothing
    EXPECT_EQ(frame.GetActiveView(), frame.GetBoardView());
    EXPECT_TRUE(frame.RouteCommand(KarvoCmd::Pass));
    EXPECT_EQ(doc.PassCount(), 1);
    EXPECT_TRUE(sink.Take().empty());
}

} // namespace

// Un-maximised, the window shows the whole board and a panel beside it, within the screen.
TEST_F(MainFrame, ANormalWindowHoldsTheBoardAndThePanel)
{
    const QRect available = frame.screen()->availableGeometry();
    const int nWant = CMainFrame::kBoardPaneWidth + frame.GetSplitter()->handleWidth() + CMainFrame::kInfoPaneWidth;
    EXPECT_EQ(frame.geometry(), frame.NormalGeometry());
    EXPECT_EQ(frame.width(), std::min(nWant, available.width()));
    EXPECT_TRUE(available.contains(frame.geometry()));
    EXPECT_EQ(frame.geometry().center(), available.center());

    frame.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.showNormal();
    EXPECT_SOON_EQ(frame.geometry().size(), frame.NormalGeometry().size());
    if (available.height() >= frame.NormalGeometry().height()) {
        EXPECT_GE(frame.GetBoardView()->height(), 650);
    }
}
