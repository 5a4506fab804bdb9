#include "app/CommandTable.h"

#include "framework/core/StandardTexts.h"
#include "framework/qt/QtText.h"
#include "model/KarvoDoc.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"

namespace {

using namespace StdCmd;
using namespace KarvoCmd;

// The key texts after the tabs are shown as written; three of them do not match
// the accelerators (Ctrl+A belongs to going to the start, nothing has Ctrl+D,
// and Ctrl+E goes to the end without saying so).
constexpr CMenuItem kFileMenu[] = {
    {FileNew, "新建(&N)\tCtrl+N"},
    {FileOpen, "打开(&O)...\tCtrl+O"},
    {FileSave, "保存(&S)\tCtrl+S"},
    {FileSaveAs, "另存为(&A)..."},
    {0, nullptr},
    {FilePrint, "打印(&P)...\tCtrl+P"},
    {FilePrintPreview, "打印预览(&V)"},
    {FilePrintSetup, "打印设置(&R)..."},
    {0, nullptr},
    {FileMru1, "最近文件"},
    {0, nullptr},
    {AppExit, "退出(&X)"},
};
constexpr CMenuItem kEditMenu[] = {
    {EditUndo, "撤消(&U)\tCtrl+Z"},
    {0, nullptr},
    {EditCut, "剪切(&T)\tCtrl+X"},
    {EditCopy, "复制(&C)\tCtrl+C"},
    {EditPaste, "粘贴(&P)\tCtrl+V"},
};
constexpr CMenuItem kViewMenu[] = {
    {ViewToolBar, "工具栏(&T)"},
    {ViewStatusBar, "状态栏(&S)"},
};
// "(P)" of the pass item is plain text, not a mnemonic.
constexpr CMenuItem kPlayMenu[] = {
    {HumanVsHuman, "人人对弈"},
    {HumanVsComputer, "人机对弈"},
    {ComputerVsHuman, "机人对弈"},
    {Pass, "虚着Pass(P)"},
};
constexpr CMenuItem kReplayMenu[] = {
    {StepBack, "后退一步(&B)\tCtrl+T"},
    {StepForward, "前进一步(&F)\tCtrl+F"},
    {GoToStart, "退至开始(&S)"},
    {GoToEnd, "进到最后(&E)"},
};
constexpr CMenuItem kSetupMenu[] = {
    {NullMove, "空着1手(&1)"},
    {NullMoves3, "空着3手(&3)"},
    {NullMoves5, "空着5手(&5)"},
    {NullToMove60, "空着到60手(&0)"},
};
constexpr CMenuItem kCaptureMenu[] = {
    {RemoveStone, "删吃1个棋子(&A)\tCtrl+A"},
    {AboutPoint, "删吃1个棋串(&N)\tCtrl+D"},
};
constexpr CMenuItem kHelpMenu[] = {
    {AppAbout, "关于 Karvo(&A)..."},
};

constexpr CMenuPopup kMenuTree[] = {
    {"文件(&F)", kFileMenu},
    {"编辑(&E)", kEditMenu},
    {"查看(&V)", kViewMenu},
    {"对弈(&Y)", kPlayMenu},
    {"打谱(&D)", kReplayMenu},
    {"排局(&P)", kSetupMenu},
    {"手动删吃(&X)", kCaptureMenu},
    {"帮助(&H)", kHelpMenu},
};

constexpr unsigned kToolBar[] = {
    FileNew, FileOpen, FileSave, 0,
    EditCut, EditCopy, EditPaste, 0,
    FilePrint, 0,
    AppAbout, GoToStart, StepBack, StepForward, GoToEnd,
    NullMove, NullMoves3, NullMoves5, NullToMove60,
    Blank, DeleteStone, AboutPoint, Blank, Pass,
};

const CAccelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_A, GoToStart},
    {Qt::CTRL | Qt::Key_C, EditCopy},
    {Qt::CTRL | Qt::Key_E, GoToEnd},
    {Qt::CTRL | Qt::Key_F, StepForward},
    {Qt::CTRL | Qt::Key_N, FileNew},
    {Qt::CTRL | Qt::Key_O, FileOpen},
    {Qt::CTRL | Qt::Key_P, FilePrint},
    {Qt::CTRL | Qt::Key_S, FileSave},
    {Qt::CTRL | Qt::Key_T, StepBack},
    {Qt::CTRL | Qt::Key_V, EditPaste},
    {Qt::ALT | Qt::Key_Backspace, EditUndo},
    {Qt::SHIFT | Qt::Key_Delete, EditCut},
    {QKeyCombination(Qt::Key_F6), NextPane},
    {Qt::SHIFT | Qt::Key_F6, PrevPane},
    {Qt::CTRL | Qt::Key_Insert, EditCopy},
    {Qt::SHIFT | Qt::Key_Insert, EditPaste},
    {Qt::CTRL | Qt::Key_X, EditCut},
    {Qt::CTRL | Qt::Key_Z, EditUndo},
};

// The part of the command's string before (bAfter false) or after the line break.
QString StringPart(unsigned nID, bool bAfter)
{
    const std::string_view text = LoadString(nID);
    const std::size_t cut = text.find('\n');
    const std::string_view part = !bAfter ? text.substr(0, cut)
                                  : cut == std::string_view::npos ? std::string_view{}
                                                                  : text.substr(cut + 1);
    return FromUtf8(part);
}

} // namespace

std::span<const CMenuPopup> MenuTree()
{
    return kMenuTree;
}

std::span<const unsigned> ToolBarLayout()
{
    return kToolBar;
}

std::span<const CAccelerator> AcceleratorTable()
{
    return kAccelerators;
}

QString CommandPrompt(unsigned nID)
{
    return StringPart(nID, false);
}

QString CommandTooltip(unsigned nID)
{
    return StringPart(nID, true);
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
