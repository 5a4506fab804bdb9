#include "app/CommandTable.h"

#include "framework/qt/StandardCommands.h"
#include "model/KarvoDoc.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <vector>

namespace {

using namespace StdCmd;
using namespace KarvoCmd;
using enum MenuPopup;

constexpr bool kGroup = true;

// Rows of menu items in menu order, then those without one. The key texts
// after the tabs are shown as written; three of them do not match the keys
// (Ctrl+A belongs to going to the start, nothing has Ctrl+D, and Ctrl+E goes
// to the end without saying so). "(P)" of the pass item is plain text, not a
// mnemonic. The tool tip of 32801 is that of 32799.
constexpr CCommandRow kCommands[] = {
    {FileNew, File, false, "新建(&N)\tCtrl+N", {Qt::CTRL | Qt::Key_N}, "建立新文档", "新建"},
    {FileOpen, File, false, "打开(&O)...\tCtrl+O", {Qt::CTRL | Qt::Key_O}, "打开一个现有文档", "打开"},
    {FileSave, File, false, "保存(&S)\tCtrl+S", {Qt::CTRL | Qt::Key_S}, "保存活动文档", "保存"},
    {FileSaveAs, File, false, "另存为(&A)...", {}, "将活动文档以一个新文件名保存", "另存为"},
    {FilePrint, File, kGroup, "打印(&P)...\tCtrl+P", {Qt::CTRL | Qt::Key_P}, "打印活动文档", "打印"},
    {FilePrintPreview, File, false, "打印预览(&V)", {}, "显示整页", "打印预览"},
    {FilePrintSetup, File, false, "打印设置(&R)...", {}, "改变打印机及打印选项", "打印设置"},
    // The greyed placeholder the recent files replace (CRecentFileMenu).
    {FileMru1, File, kGroup, "最近文件", {}, "打开该文档", ""},
    {AppExit, File, kGroup, "退出(&X)", {}, "退出应用程序；提示保存文档", "退出"},

    {EditUndo, Edit, false, "撤消(&U)\tCtrl+Z", {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Z},
     "撤消最后一步操作", "撤消"},
    {EditCut, Edit, kGroup, "剪切(&T)\tCtrl+X", {Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_X},
     "剪切被选对象并将其置于剪贴板上", "剪切"},
    {EditCopy, Edit, false, "复制(&C)\tCtrl+C", {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
     "复制被选对象并将其置于剪贴板上", "复制"},
    {EditPaste, Edit, false, "粘贴(&P)\tCtrl+V", {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
     "插入剪贴板内容", "粘贴"},

    {ViewToolBar, View, false, "工具栏(&T)", {}, "显示或隐藏工具栏", "显隐工具栏"},
    {ViewStatusBar, View, false, "状态栏(&S)", {}, "显示或隐藏状态栏", "显隐状态栏"},

    {HumanVsHuman, Play, false, "人人对弈", {}, "人与人对弈", "人人对弈"},
    {HumanVsComputer, Play, false, "人机对弈", {}, "人与计算机Lumi围程序对弈", "人机对弈"},
    {ComputerVsHuman, Play, false, "机人对弈", {}, "计算机Lumi围程序与人对弈", "人机对弈"},
    {Pass, Play, false, "虚着Pass(P)", {}, "Pass 1手/虚着1手", "虚着Pass"},

    {StepBack, Replay, false, "后退一步(&B)\tCtrl+T", {Qt::CTRL | Qt::Key_T}, "后退一步", "后退"},
    {StepForward, Replay, false, "前进一步(&F)\tCtrl+F", {Qt::CTRL | Qt::Key_F}, "前进一步", "前进"},
    {GoToStart, Replay, false, "退至开始(&S)", {Qt::CTRL | Qt::Key_A}, "到棋谱还没有落子的开始", "到开局"},
    {GoToEnd, Replay, false, "进到最后(&E)", {Qt::CTRL | Qt::Key_E}, "前进到棋谱的最后一手", "到局末"},

    {NullMove, Setup, false, "空着1手(&1)", {}, "排局时空着1手Null1", "空着1手"},
    {NullMoves3, Setup, false, "空着3手(&3)", {}, "排局时空着3手Null3", "空着3手"},
    {NullMoves5, Setup, false, "空着5手(&5)", {}, "排局时空着5手Null5", "空着5手"},
    {NullToMove60, Setup, false, "空着到60手(&0)", {}, "排局时空着到60手Null To 60", "空着到60手"},

    {RemoveStone, Capture, false, "删吃1个棋子(&A)\tCtrl+A", {}, "", ""},
    {AboutPoint, Capture, false, "删吃1个棋串(&N)\tCtrl+D", {}, "", ""},

    {AppAbout, Help, false, "关于 Karvo(&A)...", {}, "显示程序信息，版本号和版权", "关于"},

    // Buttons without an item, the panes' keys, and the other recent-file slots.
    {DeleteStone, None, false, nullptr, {}, "删除1个棋子", ""},
    {Blank, None, false, nullptr, {}, "", ""},
    {NextPane, None, false, nullptr, {Qt::Key_F6}, "切换到下一个窗格", "下一窗格"},
    {PrevPane, None, false, nullptr, {Qt::SHIFT | Qt::Key_F6}, "切换回前一个窗格", "前一窗格"},
    {FileMru1 + 1, None, false, nullptr, {}, "打开该文档", ""},
    {FileMru1 + 2, None, false, nullptr, {}, "打开该文档", ""},
    {FileMru1 + 3, None, false, nullptr, {}, "打开该文档", ""},
};

constexpr bool EachIdOnce()
{
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        for (std::size_t j = i + 1; j < std::size(kCommands); ++j)
            if (kCommands[i].nID == kCommands[j].nID)
                return false;
    return true;
}
static_assert(EachIdOnce(), "one row per command");

struct CPopupTitle
{
    MenuPopup popup;
    const char* pszTitle;
};

constexpr CPopupTitle kPopups[] = {
    {File, "文件(&F)"}, {Edit, "编辑(&E)"},   {View, "查看(&V)"},       {Play, "对弈(&Y)"},
    {Replay, "打谱(&D)"}, {Setup, "排局(&P)"}, {Capture, "手动删吃(&X)"}, {Help, "帮助(&H)"},
};

constexpr unsigned kToolBar[] = {
    FileNew, FileOpen, FileSave, 0,
    EditCut, EditCopy, EditPaste, 0,
    FilePrint, 0,
    AppAbout, GoToStart, StepBack, StepForward, GoToEnd,
    NullMove, NullMoves3, NullMoves5, NullToMove60,
    Blank, DeleteStone, AboutPoint, Blank, Pass,
};

// The menu tree laid out from the rows, once.
struct CMenuLayout
{
    std::vector<std::vector<CMenuItem>> items;
    std::vector<CMenuPopup> popups;

    CMenuLayout()
    {
        for (const CPopupTitle& title : kPopups) {
            std::vector<CMenuItem>& list = items.emplace_back();
            for (const CCommandRow& row : kCommands)
                if (row.menu == title.popup) {
                    if (row.bGroupStart)
                        list.push_back({0, nullptr});
                    list.push_back({row.nID, row.pszLabel});
                }
        }
        for (std::size_t i = 0; i < std::size(kPopups); ++i)
            popups.push_back({kPopups[i].pszTitle, items[i]});
    }
};

} // namespace

std::span<const CCommandRow> CommandRows()
{
    return kCommands;
}

const CCommandRow* FindCommandRow(unsigned nID)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [nID](const CCommandRow& row) { return row.nID == nID; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

std::span<const CMenuPopup> MenuTree()
{
    static const CMenuLayout s_layout;
    return s_layout.popups;
}

std::span<const unsigned> ToolBarLayout()
{
    return kToolBar;
}

QString CommandPrompt(unsigned nID)
{
    const CCommandRow* pRow = FindCommandRow(nID);
    return pRow ? QString::fromUtf8(pRow->pszPrompt) : QString();
}

QString CommandTooltip(unsigned nID)
{
    const CCommandRow* pRow = FindCommandRow(nID);
    return pRow ? QString::fromUtf8(pRow->pszTooltip) : QString();
}

std::optional<bool> DocumentCommandEnabled(const CKarvoDoc& doc, unsigned nID)
{
    switch (nID) {
    case StepBack:
    case GoToStart:
        return doc.CanStepBack();
    case StepForward:
    case GoToEnd:
        return doc.CanStepForward();
    case FileSave:
        return doc.IsModified();
    default:
        return std::nullopt;
    }
}
