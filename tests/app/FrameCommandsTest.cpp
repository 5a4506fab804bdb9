// Routing and enabling through the window: menu items, buttons and keys.
#include "FrameFixture.h"

#include "info/KarvoInfoView.h"
#include "view/KarvoView.h"
#include "resources/CommandIds.h"
#include "framework/qt/StandardCommands.h"
#include "framework/qt/WaitUntil.h"

#include <QEventLoop>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

namespace {

using namespace StdCmd;
using namespace KarvoCmd;

// Lets the event loop deliver what is posted.
void RunIdle()
{
    QCoreApplication::processEvents();
}

// Every command on the menu or the tool bar, with whether it is enabled while
// the board view is active on a game that can go both ways and is modified.
const std::vector<std::pair<unsigned, bool>>& BoardActiveStates()
{
    static const std::vector<std::pair<unsigned, bool>> states = {
        {FileNew, true}, {FileOpen, true}, {FileSave, true}, {FileSaveAs, true}, {FilePrint, true},
        {FilePrintPreview, true}, {FilePrintSetup, true}, {FileMru1, false}, {AppExit, true},
        {EditUndo, false}, {EditCut, false}, {EditCopy, false}, {EditPaste, false},
        {ViewToolBar, true}, {ViewStatusBar, true}, {AppAbout, true},
        {HumanVsHuman, false}, {HumanVsComputer, false}, {ComputerVsHuman, false}, {Pass, true},
        {StepBack, true}, {StepForward, true}, {GoToStart, true}, {GoToEnd, true},
        {NullMove, true}, {NullMoves3, true}, {NullMoves5, true}, {NullToMove60, true},
        {RemoveStone, false}, {AboutPoint, true}, {DeleteStone, false}, {Blank, false},
    };
    return states;
}

TEST_F(FrameTest, EveryItemAndButtonShowsTheStateTheRouteGives)
{
    PlayStones(4);
    doc.StepBack();
    frame.UpdateCommandUI();
    for (const auto& [nID, bEnabled] : BoardActiveStates()) {
        const std::vector<QAction*> items = ItemsOf(nID);
        ASSERT_FALSE(items.empty()) << nID;
        EXPECT_EQ(frame.IsCommandEnabled(nID), bEnabled) << nID;
        for (QAction* pItem : items)
            EXPECT_EQ(pItem->isEnabled(), bEnabled) << nID;
    }
}

TEST_F(FrameTest, NavigationAndSaveFollowTheGame)
{
    struct State
    {
        const char* pszName;
        std::function<void(CKarvoDoc&)> fnSetUp;
        bool bBack, bForward, bSave;
    };
    const std::vector<State> states = {
        {"new game", [](CKarvoDoc&) {}, false, false, false},
        {"moves made", [](CKarvoDoc& d) { d.PlayStone(4, 4); d.PlayStone(4, 5); }, true, false, true},
        {"stepped back", [](CKarvoDoc& d) { d.StepBack(); }, true, true, true},
        {"at the start", [](CKarvoDoc& d) { d.GoToStart(); }, false, true, true},
        {"at the end", [](CKarvoDoc& d) { d.GoToEnd(); }, true, false, true},
        {"after a save", [](CKarvoDoc& d) { d.SetModifiedFlag(false); }, true, false, false},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.pszName);
        state.fnSetUp(doc);
        frame.UpdateCommandUI();
        for (unsigned nID : {StepBack, GoToStart})
            for (QAction* pItem : ItemsOf(nID))
                EXPECT_EQ(pItem->isEnabled(), state.bBack) << nID;
        for (unsigned nID : {StepForward, GoToEnd})
            for (QAction* pItem : ItemsOf(nID))
                EXPECT_EQ(pItem->isEnabled(), state.bForward) << nID;
        for (QAction* pItem : ItemsOf(FileSave))
            EXPECT_EQ(pItem->isEnabled(), state.bSave);
        EXPECT_TRUE(frame.GetMenuItem(FileNew)->isEnabled());
    }
}

TEST_F(FrameTest, InfoPanelActiveKeepsNavigationEnabledButInertAndGreysTheBoardsOwnCommands)
{
    ShowActive();
    PlayStones(3);
    doc.StepBack();
    Click(frame.GetInfoView(), {40, 40});
    ASSERT_EQ(frame.GetActiveView(), frame.GetInfoView());
    frame.UpdateCommandUI();

    // Command, enabled with the info panel active, and whether running it changes the game.
    const std::vector<std::tuple<unsigned, bool>> cases = {
        {StepBack, true}, {StepForward, true}, {GoToStart, true}, {GoToEnd, true},
        {Pass, false}, {AboutPoint, false}, {FilePrint, false}, {FilePrintPreview, false},
        {NullMove, true}, {NullMoves3, true}, {NullMoves5, true}, {NullToMove60, true},
        {FileNew, true}, {FileOpen, true}, {FileSave, true}, {FileSaveAs, true}, {FilePrintSetup, true},
        {AppExit, true}, {AppAbout, true}, {ViewToolBar, true}, {ViewStatusBar, true},
    };
    for (const auto& [nID, bEnabled] : cases) {
        EXPECT_EQ(frame.IsCommandEnabled(nID), bEnabled) << nID;
        for (QAction* pItem : ItemsOf(nID))
            EXPECT_EQ(pItem->isEnabled(), bEnabled) << nID;
    }
    // The game commands reach nobody who plays: navigation and null moves leave the game as it is.
    for (unsigned nID : {StepBack, StepForward, GoToStart, GoToEnd, NullMove, NullMoves3, NullMoves5, NullToMove60, Pass}) {
        frame.GetMenuItem(nID)->trigger();
        EXPECT_EQ(doc.CurrentMove(), 2) << nID;
        EXPECT_EQ(doc.MoveCount(), 3) << nID;
    }
    Button(21)->trigger();   // pass, greyed
    EXPECT_EQ(doc.PassCount(), 0);
    // The file and help commands still go to the application.
    frame.GetMenuItem(FileOpen)->trigger();
    Button(8)->trigger();
    EXPECT_EQ(app.Take(), (std::vector<unsigned>{FileOpen, AppAbout}));

    // Back in the board view the pass button plays.
    Click(frame.GetBoardView(), {5, 5});
    frame.UpdateCommandUI();
    EXPECT_TRUE(Button(21)->isEnabled());
    Button(21)->trigger();
    EXPECT_EQ(doc.PassCount(), 1);
    EXPECT_TRUE(sink.Take().empty());
}

TEST_F(FrameTest, NextAndPreviousPaneSwitchTheActiveView)
{
    ShowActive();
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_EQ(frame.GetActiveView(), frame.GetInfoView());
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_EQ(frame.GetActiveView(), frame.GetBoardView());
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(frame.GetActiveView(), frame.GetInfoView());
    frame.UpdateCommandUI();
    EXPECT_FALSE(Button(21)->isEnabled());
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(frame.GetActiveView(), frame.GetBoardView());
    frame.UpdateCommandUI();
    EXPECT_TRUE(Button(21)->isEnabled());
}

// Each key issues its command: with the info panel active the application,
// standing in for everybody, sees them all (the panes' keys aside).
TEST_F(FrameTest, EachAcceleratorIssuesItsCommand)
{
    for (unsigned nID : {StepBack, StepForward, GoToStart, GoToEnd, FilePrint, EditUndo, EditCut, EditCopy, EditPaste})
        app.Handle(nID);
    ShowActive();
    PlayStones(3);
    doc.StepBack();   // every way open, and modified
    Click(frame.GetInfoView(), {40, 40});

    const std::vector<std::tuple<Qt::Key, Qt::KeyboardModifiers, unsigned>> keys = {
        {Qt::Key_A, Qt::ControlModifier, GoToStart},
        {Qt::Key_C, Qt::ControlModifier, EditCopy},
        {Qt::Key_E, Qt::ControlModifier, GoToEnd},
        {Qt::Key_F, Qt::ControlModifier, StepForward},
        {Qt::Key_N, Qt::ControlModifier, FileNew},
        {Qt::Key_O, Qt::ControlModifier, FileOpen},
        {Qt::Key_P, Qt::ControlModifier, FilePrint},
        {Qt::Key_S, Qt::ControlModifier, FileSave},
        {Qt::Key_T, Qt::ControlModifier, StepBack},
        {Qt::Key_V, Qt::ControlModifier, EditPaste},
        {Qt::Key_Backspace, Qt::AltModifier, EditUndo},
        {Qt::Key_Delete, Qt::ShiftModifier, EditCut},
        {Qt::Key_Insert, Qt::ControlModifier, EditCopy},
        {Qt::Key_Insert, Qt::ShiftModifier, EditPaste},
        {Qt::Key_X, Qt::ControlModifier, EditCut},
        {Qt::Key_Z, Qt::ControlModifier, EditUndo},
    };
    for (const auto& [key, modifiers, nID] : keys) {
        QTest::keyClick(&frame, key, modifiers);
        EXPECT_EQ(app.Take(), std::vector<unsigned>{nID}) << QKeySequence(key | modifiers).toString().toStdString();
    }
    QTest::keyClick(&frame, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(app.Take().empty());
    EXPECT_EQ(frame.GetActiveView(), frame.GetInfoView());
}

TEST_F(FrameTest, KeysOnTheBoardAndTheKeysThatDoNothing)
{
    ShowActive();
    PlayStones(5);
    QTest::keyClick(&frame, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentMove(), 4);
    QTest::keyClick(&frame, Qt::Key_A, Qt::ControlModifier);   // labelled on 删吃1个棋子, goes to the start
    EXPECT_EQ(doc.CurrentMove(), 0);
    QTest::keyClick(&frame, Qt::Key_T, Qt::ControlModifier);   // disabled at the start: nothing
    EXPECT_EQ(doc.CurrentMove(), 0);
    QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentMove(), 1);
    QTest::keyClick(&frame, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(doc.CurrentMove(), 5);

    // Nobody handles these: the game, the document and the application stay as they were.
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> idle = {
        {Qt::Key_D, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::AltModifier},
        {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
    };
    doc.SetModifiedFlag(false);
    for (const auto& [key, modifiers] : idle)
        QTest::keyClick(&frame, key, modifiers);
    EXPECT_EQ(doc.CurrentMove(), 5);
    EXPECT_EQ(doc.MoveCount(), 5);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(app.Take().empty());
    EXPECT_TRUE(sink.Take().empty());
    // Ctrl+S on an unmodified game is greyed too; once modified it saves.
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(app.Take().empty());
    doc.SetModifiedFlag(true);
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);   // refreshed before the key runs
    EXPECT_EQ(app.Take(), std::vector<unsigned>{FileSave});
}

TEST_F(FrameTest, EnablingFollowsTheDocumentThePaneAndAMenuOpening)
{
    ShowActive();
    EXPECT_FALSE(Button(10)->isEnabled());
    // A stone by the mouse: the document tells, no idle pass needed.
    Click(frame.GetBoardView(), {100 + 3 * 30, 30 + 10 + 3 * 30});   // on the lines of point (4, 4)
    ASSERT_EQ(doc.MoveCount(), 1);
    EXPECT_TRUE(Button(10)->isEnabled());
    EXPECT_TRUE(frame.GetMenuItem(StepBack)->isEnabled());
    EXPECT_TRUE(Button(3)->isEnabled());   // modified: Save
    // A command changes what the others can do.
    Button(10)->trigger();
    EXPECT_FALSE(Button(10)->isEnabled());
    EXPECT_TRUE(Button(11)->isEnabled());
    // The active pane.
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_FALSE(Button(21)->isEnabled());
    QTest::keyClick(&frame, Qt::Key_F6);
    EXPECT_TRUE(Button(21)->isEnabled());

    // Stepping the document itself tells the frame: the items follow at
    // once, and opening the menu leaves them so.
    doc.StepForward();
    EXPECT_FALSE(frame.GetMenuItem(StepForward)->isEnabled());
    QMenu* pReplay = MenuOf(StepBack);
    ASSERT_NE(pReplay, nullptr);
    emit pReplay->aboutToShow();
    EXPECT_FALSE(frame.GetMenuItem(StepForward)->isEnabled());
    EXPECT_TRUE(frame.GetMenuItem(StepBack)->isEnabled());
}

TEST_F(FrameTest, PromptsFollowTheHighlightAndIdleSaysReady)
{
    ShowActive();
    CStatusBar* pStatus = frame.GetStatusBar();
    const QString ready = QString::fromUtf8("就绪");
    EXPECT_EQ(pStatus->GetMessageText(), ready);

    QTest::mouseMove(ButtonWidget(13), ButtonWidget(13)->rect().center());
    EXPECT_SOON_EQ(pStatus->GetMessageText(), QString::fromUtf8("排局时空着1手Null1"));
    QTest::mouseMove(frame.GetBoardView(), {300, 300});
    EXPECT_SOON_EQ(pStatus->GetMessageText(), ready);
    // Buttons without a string: an empty prompt, then ready again.
    for (int nRank : {17, 19, 20}) {
        QTest::mouseMove(ButtonWidget(nRank), ButtonWidget(nRank)->rect().center());
        EXPECT_SOON_EQ(pStatus->GetMessageText(), QString());
        QTest::mouseMove(frame.GetBoardView(), {300, 300});
        EXPECT_SOON_EQ(pStatus->GetMessageText(), ready);
    }

    // Menu items: the highlighted item's prompt, ready when the menu closes.
    QMenu* pFile = frame.FileMenu();
    pFile->popup(frame.mapToGlobal(QPoint(10, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFile));
    pFile->setActiveAction(frame.GetMenuItem(FileSaveAs));
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("将活动文档以一个新文件名保存"));
    pFile->setActiveAction(frame.GetMenuItem(AppExit));
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("退出应用程序；提示保存文档"));
    pFile->hide();
    EXPECT_EQ(pStatus->GetMessageText(), ready);
    // An item without a string shows an empty prompt.
    QMenu* pCapture = MenuOf(AboutPoint);
    ASSERT_NE(pCapture, nullptr);
    pCapture->popup(frame.mapToGlobal(QPoint(300, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pCapture));
    pCapture->setActiveAction(frame.GetMenuItem(AboutPoint));
    EXPECT_EQ(pStatus->GetMessageText(), QString());
    pCapture->hide();
    EXPECT_EQ(pStatus->GetMessageText(), ready);
}

TEST_F(FrameTest, ToolTipsShowTheCommandsTipAndNoneWithoutAString)
{
    ShowActive();
    // What the tip shows after the button is asked for one; a button that shows
    // none leaves the marker standing.
    auto tipOf = [](QWidget* pButton) {
        const QPoint at = pButton->rect().center();
        QToolTip::showText(pButton->mapToGlobal(at), QStringLiteral("marker"));
        QHelpEvent help(QEvent::ToolTip, at, pButton->mapToGlobal(at));
        QApplication::sendEvent(pButton, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipOf(ButtonWidget(13)), QString::fromUtf8("空着1手"));
    EXPECT_EQ(tipOf(ButtonWidget(10)), QString::fromUtf8("后退"));   // greyed buttons have their tips too
    for (int nRank : {17, 18, 19, 20})
        EXPECT_EQ(tipOf(ButtonWidget(nRank)), QStringLiteral("marker")) << nRank;
    QToolTip::hideText();
}

TEST_F(FrameTest, ViewMenuTogglesTheBarsWithCheckMarks)
{
    ShowActive();
    for (auto [nID, pBar] : {std::pair<unsigned, QWidget*>{ViewToolBar, frame.GetToolBar()},
                             std::pair<unsigned, QWidget*>{ViewStatusBar, frame.GetStatusBar()}}) {
        QAction* pItem = frame.GetMenuItem(nID);
        pItem->trigger();
        frame.UpdateCommandUI();
        EXPECT_FALSE(pBar->isVisible()) << nID;
        EXPECT_FALSE(pItem->isChecked()) << nID;
        pItem->trigger();
        frame.UpdateCommandUI();
        EXPECT_TRUE(pBar->isVisible()) << nID;
        EXPECT_TRUE(pItem->isChecked()) << nID;
    }
}

TEST_F(FrameTest, RecentFilesReplaceTheGreyedPlaceholder)
{
    auto recentTexts = [this] {
        QStringList texts;
        for (QAction* pItem : frame.FileMenu()->actions()) {
            const unsigned nID = pItem->data().toUInt();
            if (nID >= FileMru1 && nID <= FileMruLast)
                texts << pItem->text() + (pItem->isEnabled() ? "" : " (greyed)");
        }
        return texts;
    };
    frame.UpdateCommandUI();
    EXPECT_EQ(recentTexts(), QStringList{QString::fromUtf8("最近文件 (greyed)")});

    frame.SetRecentFileMenu({"&1 game.krv", "&2 old.krv"});
    EXPECT_EQ(recentTexts(), (QStringList{"&1 game.krv", "&2 old.krv"}));
    // Between the same separators, before Exit.
    const QList<QAction*> items = frame.FileMenu()->actions();
    EXPECT_TRUE(items[8]->isSeparator());
    EXPECT_EQ(items[9]->text(), "&1 game.krv");
    EXPECT_TRUE(items[11]->isSeparator());
    EXPECT_EQ(items[12], frame.GetMenuItem(AppExit));
    items[10]->trigger();
    EXPECT_EQ(app.Take(), std::vector<unsigned>{FileMru1 + 1});

    frame.SetRecentFileMenu({});
    EXPECT_EQ(recentTexts(), QStringList{QString::fromUtf8("最近文件 (greyed)")});
    EXPECT_FALSE(frame.RouteCommand(FileMru1));
    EXPECT_TRUE(app.Take().empty());
}

TEST_F(FrameTest, LockKeyPanesAreLitOnlyWhileTheirKeyIsOn)
{
    CStatusBar* pStatus = frame.GetStatusBar();
    EXPECT_EQ(std::vector<unsigned>(pStatus->GetIndicators().begin(), pStatus->GetIndicators().end()),
              (std::vector<unsigned>{0, IndicatorCaps, IndicatorNum, IndicatorScroll}));
    // Offscreen there is no keyboard to ask: all three are off and blank.
    frame.UpdateCommandUI();
    for (unsigned nID : {IndicatorCaps, IndicatorNum, IndicatorScroll})
        EXPECT_EQ(pStatus->GetPaneText(nID), QString()) << nID;

    CStatusBar bar;
    ASSERT_TRUE(bar.SetIndicators(std::vector<unsigned>{0, IndicatorCaps, IndicatorNum, IndicatorScroll}));
    for (auto [nID, text] : {std::pair{IndicatorCaps, "大写"}, std::pair{IndicatorNum, "数字"}, std::pair{IndicatorScroll, "滚动"}}) {
        bar.SetPaneEnabled(nID, true);
        EXPECT_EQ(bar.GetPaneText(nID), QString::fromUtf8(text));
        bar.SetPaneEnabled(nID, false);
        EXPECT_EQ(bar.GetPaneText(nID), QString());
    }
    EXPECT_FALSE(bar.SetIndicators(std::vector<unsigned>{0, 4242}));   // a pane without a text
}

TEST_F(FrameTest, TitleStaysThroughNewOpenAndSave)
{
    const QString title = frame.windowTitle();
    EXPECT_EQ(title, QString::fromUtf8("Lumi式三色围棋Karvo1.1") + QString(21, QLatin1Char(' '))
                         + QString::fromUtf8("…… Lumi three colors Go Lumi围 ……"));
    doc.SetPathName("/games/first.krv");   // as after Open
    doc.SendInitialUpdate();
    EXPECT_EQ(frame.windowTitle(), title);
    doc.PlayStone(4, 4);
    doc.SetModifiedFlag(false);            // as after Save
    doc.SetPathName("/games/second.krv");
    doc.UpdateAllViews();
    EXPECT_EQ(frame.windowTitle(), title);
    doc.OnNewDocument();                    // New
    doc.SendInitialUpdate();
    RunIdle();
    EXPECT_EQ(frame.windowTitle(), title);
}

TEST(MainFrameCreation, FailureReportsTheEmptyDocumentMessage)
{
    CMessageSink sink;
    CKarvoDoc doc;
    EXPECT_EQ(CMainFrame::LoadFrame(doc, nullptr, 9999), nullptr);   // no tool bar of that number
    EXPECT_EQ(sink.Take(), std::vector<std::string>{"建立空文档失败。"});
    EXPECT_TRUE(doc.GetObservers().empty());

    auto pFrame = CMainFrame::LoadFrame(doc);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsCreated());
    EXPECT_TRUE(sink.Take().empty());
}

} // namespace

TEST_F(FrameTest, GreyedMenuItemsTakeTheHighlightShowTheirOwnPromptAndDoNothing)
{
    ShowActive();
    CStatusBar* pStatus = frame.GetStatusBar();
    // Alt+Y opens 对弈 with its first item highlighted, greyed as it is.
    QTest::keyClick(&frame, Qt::Key_Y, Qt::AltModifier);
    QMenu* pPlay = MenuOf(HumanVsHuman);
    ASSERT_NE(pPlay, nullptr);
    EXPECT_SOON(pPlay->isVisible());
    EXPECT_FALSE(frame.GetMenuItem(HumanVsHuman)->isEnabled());
    EXPECT_EQ(pPlay->activeAction(), frame.GetMenuItem(HumanVsHuman));
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("人与人对弈"));
    // Enter there does nothing: no pass is played, the menu stays.
    QTest::keyClick(pPlay, Qt::Key_Return);
    EXPECT_EQ(doc.MoveCount(), 0);
    EXPECT_TRUE(pPlay->isVisible());
    // The keys walk the greyed items too; each shows its own prompt.
    QTest::keyClick(pPlay, Qt::Key_Down);
    EXPECT_EQ(pPlay->activeAction(), frame.GetMenuItem(HumanVsComputer));
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("人与计算机Lumi围程序对弈"));
    QTest::keyClick(pPlay, Qt::Key_Down);
    QTest::keyClick(pPlay, Qt::Key_Down);
    EXPECT_EQ(pPlay->activeAction(), frame.GetMenuItem(Pass));
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("Pass 1手/虚着1手"));
    QTest::keyClick(pPlay, Qt::Key_Up);
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("计算机Lumi围程序与人对弈"));
    QTest::keyClick(pPlay, Qt::Key_Escape);
    EXPECT_SOON(!pPlay->isVisible());
    EXPECT_EQ(doc.MoveCount(), 0);

    // Pointing: a greyed Save shows its own prompt, not the item pointed at before.
    QMenu* pFile = frame.FileMenu();
    pFile->popup(frame.mapToGlobal(QPoint(10, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFile));
    ASSERT_FALSE(frame.GetMenuItem(FileSave)->isEnabled());
    QTest::mouseMove(pFile, pFile->actionGeometry(frame.GetMenuItem(FileOpen)).center());
    EXPECT_SOON_EQ(pStatus->GetMessageText(), QString::fromUtf8("打开一个现有文档"));
    QTest::mouseMove(pFile, pFile->actionGeometry(frame.GetMenuItem(FileSave)).center());
    EXPECT_SOON_EQ(pStatus->GetMessageText(), QString::fromUtf8("保存活动文档"));
    // A click on it does nothing either.
    QTest::mouseClick(pFile, Qt::LeftButton, Qt::NoModifier, pFile->actionGeometry(frame.GetMenuItem(FileSave)).center());
    EXPECT_TRUE(app.Take().empty());
    pFile->hide();
    EXPECT_EQ(pStatus->GetMessageText(), QString::fromUtf8("就绪"));
}
