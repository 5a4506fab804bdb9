// The command set as the window shows it: menu tree, tool bar, prompts and tool
// tips, the string table's command entries and the version data.
#include "FrameFixture.h"

#include "app/CommandTable.h"
#include "framework/core/StandardTexts.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"

#include <QToolButton>

namespace {

using namespace StdCmd;
using namespace KarvoCmd;

struct ExpectedItem
{
    unsigned nID;   // 0: separator
    const char* pszText;
};

struct ExpectedPopup
{
    const char* pszTitle;
    std::vector<ExpectedItem> items;
};

const std::vector<ExpectedPopup>& ExpectedMenu()
{
    static const std::vector<ExpectedPopup> menu = {
        {"文件(&F)",
         {{FileNew, "新建(&N)\tCtrl+N"}, {FileOpen, "打开(&O)...\tCtrl+O"}, {FileSave, "保存(&S)\tCtrl+S"},
          {FileSaveAs, "另存为(&A)..."}, {0, ""}, {FilePrint, "打印(&P)...\tCtrl+P"}, {FilePrintPreview, "打印预览(&V)"},
          {FilePrintSetup, "打印设置(&R)..."}, {0, ""}, {FileMru1, "最近文件"}, {0, ""}, {AppExit, "退出(&X)"}}},
        {"编辑(&E)",
         {{EditUndo, "撤消(&U)\tCtrl+Z"}, {0, ""}, {EditCut, "剪切(&T)\tCtrl+X"}, {EditCopy, "复制(&C)\tCtrl+C"},
          {EditPaste, "粘贴(&P)\tCtrl+V"}}},
        {"查看(&V)", {{ViewToolBar, "工具栏(&T)"}, {ViewStatusBar, "状态栏(&S)"}}},
        {"对弈(&Y)", {{HumanVsHuman, "人人对弈"}, {HumanVsComputer, "人机对弈"}, {ComputerVsHuman, "机人对弈"}, {Pass, "虚着Pass(P)"}}},
        {"打谱(&D)",
         {{StepBack, "后退一步(&B)\tCtrl+T"}, {StepForward, "前进一步(&F)\tCtrl+F"}, {GoToStart, "退至开始(&S)"},
          {GoToEnd, "进到最后(&E)"}}},
        {"排局(&P)", {{NullMove, "空着1手(&1)"}, {NullMoves3, "空着3手(&3)"}, {NullMoves5, "空着5手(&5)"}, {NullToMove60, "空着到60手(&0)"}}},
        {"手动删吃(&X)", {{RemoveStone, "删吃1个棋子(&A)\tCtrl+A"}, {AboutPoint, "删吃1个棋串(&N)\tCtrl+D"}}},
        {"帮助(&H)", {{AppAbout, "关于 Karvo(&A)..."}}},
    };
    return menu;
}

// An item's label and key text as the menu draws them: what follows the tab,
// or without a tab Qt's own text of the first key (an empty key text after a
// tab shows nothing).
QString ShownText(const QAction* pItem)
{
    QString text = pItem->text();
    if (!text.contains(QLatin1Char('\t')) && !pItem->shortcuts().isEmpty())
        text += QLatin1Char('\t') + pItem->shortcut().toString(QKeySequence::NativeText);
    if (text.endsWith(QLatin1Char('\t')))
        text.chop(1);
    return text;
}

TEST_F(FrameTest, MenuTreeHasEveryPopupAndItemWithItsExactText)
{
    const QList<QAction*> popups = frame.menuBar()->actions();
    const auto& expected = ExpectedMenu();
    ASSERT_EQ(popups.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t p = 0; p < expected.size(); ++p) {
        SCOPED_TRACE(expected[p].pszTitle);
        EXPECT_EQ(popups[static_cast<qsizetype>(p)]->text(), QString::fromUtf8(expected[p].pszTitle));
        QMenu* pMenu = popups[static_cast<qsizetype>(p)]->menu();
        ASSERT_NE(pMenu, nullptr);
        const QList<QAction*> items = pMenu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[p].items.size()));
        for (std::size_t i = 0; i < static_cast<std::size_t>(items.size()); ++i) {
            const ExpectedItem& want = expected[p].items[i];
            QAction* pItem = items[static_cast<qsizetype>(i)];
            EXPECT_EQ(pItem->isSeparator(), want.nID == 0) << i;
            if (want.nID == 0)
                continue;
            EXPECT_EQ(ShownText(pItem), QString::fromUtf8(want.pszText));
            EXPECT_EQ(pItem->data().toUInt(), want.nID);
            EXPECT_EQ(frame.GetMenuItem(want.nID), pItem);
        }
    }
    EXPECT_EQ(frame.FileMenu(), popups.front()->menu());
    // Only the View toggles carry check marks, and both are on at the start.
    EXPECT_TRUE(frame.GetMenuItem(ViewToolBar)->isChecked());
    EXPECT_TRUE(frame.GetMenuItem(ViewStatusBar)->isChecked());
    EXPECT_FALSE(frame.GetMenuItem(FileNew)->isCheckable());
}

TEST_F(FrameTest, ToolBarHasTwentyOneButtonsAndThreeSeparatorsInOrder)
{
    CToolBar* pBar = frame.GetToolBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->objectName(), QStringLiteral("toolBar"));
    EXPECT_EQ(frame.toolBarArea(pBar), Qt::TopToolBarArea);
    EXPECT_TRUE(pBar->isMovable());
    EXPECT_TRUE(pBar->isFloatable());
    EXPECT_EQ(pBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_EQ(pBar->iconSize(), QSize(16, 15));

    // 0 marks a separator; the tool tips follow the commands' strings.
    const std::vector<std::pair<unsigned, const char*>> expected = {
        {FileNew, "新建"}, {FileOpen, "打开"}, {FileSave, "保存"}, {0, nullptr},
        {EditCut, "剪切"}, {EditCopy, "复制"}, {EditPaste, "粘贴"}, {0, nullptr},
        {FilePrint, "打印"}, {0, nullptr},
        {AppAbout, "关于"}, {GoToStart, "到开局"}, {StepBack, "后退"}, {StepForward, "前进"}, {GoToEnd, "到局末"},
        {NullMove, "空着1手"}, {NullMoves3, "空着3手"}, {NullMoves5, "空着5手"}, {NullToMove60, "空着到60手"},
        {Blank, ""}, {DeleteStone, ""}, {AboutPoint, ""}, {Blank, ""}, {Pass, "虚着Pass"},
    };
    const QList<QAction*> items = pBar->actions();
    ASSERT_EQ(items.size(), 24);
    std::size_t nButton = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QAction* pItem = items[static_cast<qsizetype>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(pItem->isSeparator(), expected[i].first == 0);
        if (expected[i].first == 0)
            continue;
        // Each button shows its command's own action, the one its menu item has.
        ++nButton;
        EXPECT_EQ(pBar->widgetForAction(pItem), ButtonWidget(static_cast<int>(nButton)));
        QAction* pAction = Button(static_cast<int>(nButton));
        EXPECT_EQ(static_cast<QToolButton*>(ButtonWidget(static_cast<int>(nButton)))->defaultAction(), pAction);
        EXPECT_EQ(pAction->data().toUInt(), expected[i].first);
        // (Qt answers a missing tip with the menu text; the button shows none, see the tool-tip test.)
        if (*expected[i].second != '\0') {
            EXPECT_EQ(pAction->toolTip(), QString::fromUtf8(expected[i].second));
        }
        EXPECT_FALSE(pAction->icon().isNull());
        if (QAction* pMenuItem = frame.GetMenuItem(expected[i].first)) {
            EXPECT_EQ(pMenuItem, pAction);
        }
    }
    EXPECT_EQ(nButton, 21u);
}

TEST(ToolBarImages, EachButtonShowsItsOwnImageWithTheBackgroundClear)
{
    const QPalette palette;
    const std::vector<QPixmap> images = LoadToolBarImages(128, 21, palette);
    ASSERT_EQ(images.size(), 21u);
    for (const QPixmap& image : images)
        EXPECT_EQ(image.size(), QSize(16, 15));
    const QImage corner = images[0].toImage();
    EXPECT_EQ(qAlpha(corner.pixel(0, 0)), 0);                               // light grey: the button's face
    EXPECT_EQ(corner.pixel(3, 1), palette.color(QPalette::ButtonText).rgba()); // the page's black outline
    // The empty buttons are background only; the others differ from each other.
    const QImage blank = images[16].toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(qAlpha(blank.pixel(x, y)), 0) << x << "," << y;
    EXPECT_EQ(images[16].toImage(), images[19].toImage());
    for (int i = 0; i < 21; ++i)
        for (int j = i + 1; j < 21; ++j)
            if (!(i == 16 && j == 19)) {
                EXPECT_NE(images[i].toImage(), images[j].toImage()) << i << " " << j;
            }
    EXPECT_TRUE(LoadToolBarImages(9999, 21, palette).empty());
    EXPECT_TRUE(LoadToolBarImages(128, 22, palette).empty());   // the bitmap holds 21
}

TEST(CommandStrings, PromptIsBeforeTheLineBreakAndTooltipAfterIt)
{
    const std::vector<std::tuple<unsigned, const char*, const char*>> cases = {
        {StepBack, "后退一步", "后退"},
        {GoToStart, "到棋谱还没有落子的开始", "到开局"},
        {Pass, "Pass 1手/虚着1手", "虚着Pass"},
        {NullMove, "排局时空着1手Null1", "空着1手"},
        {NullToMove60, "排局时空着到60手Null To 60", "空着到60手"},
        {ComputerVsHuman, "计算机Lumi围程序与人对弈", "人机对弈"},   // the same tool tip as HumanVsComputer
        {DeleteStone, "删除1个棋子", ""},
        {AboutPoint, "", ""},
        {Blank, "", ""},
        {FileMru1, "打开该文档", ""},
        {AppExit, "退出应用程序；提示保存文档", "退出"},
        {PrevPane, "切换回前一个窗格", "前一窗格"},
        {ViewStatusBar, "显示或隐藏状态栏", "显隐状态栏"},
    };
    for (const auto& [nID, prompt, tip] : cases) {
        EXPECT_EQ(CommandPrompt(nID), QString::fromUtf8(prompt)) << nID;
        EXPECT_EQ(CommandTooltip(nID), QString::fromUtf8(tip)) << nID;
    }
    // A command's texts are its row's alone: neither string table has them.
    for (const CCommandRow& row : CommandRows()) {
        EXPECT_TRUE(LoadString(row.nID).empty()) << row.nID;
    }
    // The unused entries are kept as written, "/n" included.
    EXPECT_EQ(LoadString(32795), "人与人对弈模式/n人人模式");
    EXPECT_EQ(LoadString(32789), "排局时空动作2手,使手数为某个起始值,通常为60\n空动作2手");
    EXPECT_EQ(LoadString(57345), "就绪");
    EXPECT_EQ(LoadString(59137), "大写");
    EXPECT_EQ(LoadString(61700), "建立空文档失败。");
}

} // namespace
