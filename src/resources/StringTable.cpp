#include "resources/StringTable.h"
#include "resources/TextTable.h"


namespace {

// Sorted by identifier.
constexpr CTextEntry kStrings[] = {
    {Str::DocString, "Karvo\n\nKarvo\nQipu Files(*.krv)\n.krv\nKarvo.Document\nKarvo Document"},
    {Str::MsgOccupied, "禁手!"},
    {Str::MsgInvalidPoint, "无效点!"},
    {Str::MsgValidPoint, "有效点!"},
    {Str::InfoRound, "第 %1 回"},
    {Str::InfoMove, "第 %1 手"},
    {Str::InfoPassed, "%1.pass"},
    {Str::InfoComing, "%1.……"},
    {Str::InfoPassTotal, "共计虚着pass %1手"},
    {Str::AboutCaption, "关于 Karvo"},
    {Str::AboutVersion, "Lumi式三色围棋Karvo 1.1 版"},
    {Str::AboutDate, "          2017-06-21"},
    {Str::ButtonOk, "确定"},
    {Str::NoDisplay, "找不到图形显示，无法打开 Karvo 的窗口。打印到文件（.pdf、.png）无需显示。"},
    {Str::NoFileToPrint, "没有指定要打印的棋谱文件。"},
    {Str::RecoverGame, "上次未保存的对局可以恢复。是否恢复？"},
    {Str::GoToMoveCaption, "转到"},
    {Str::GoToMoveLabel, "转到第几手（0 - %1）："},
    {Str::AccBoardName, "棋盘"},
    {Str::AccBoardDescription, "%1，%2，下一手 %3"},
    {Str::AccBoardStart, "%1，下一手 %2"},
    {Str::AccPointName, "%1,%2 %3"},
    {Str::AccPointEmpty, "空"},
    {Str::AccPanelName, "对局信息"},
    {Str::AccBlankButton, "空白"},
    // Strings of commands the program does not have, kept as they were.
    {Str::OldStepBack, "后退一步"},
    {Str::OldNull1, "排局空动作1手"},
    {Str::OldNull2, "排局空动作2手"},
    {Str::OldNull5, "排局空动作5手"},
    {Str::OldNull10, "排局空动作10手"},
    {Str::OldRemoveString, "删除1个棋串/n个棋子"},
    {Str::OldNullToStart, "排局时空动作2手,使手数为某个起始值,通常为60\n空动作2手"},
    {Str::OldNullTo60, "排局时空着到60手\n空着到60手"},
    {Str::OldCaptureStone, "手动删吃1个棋子\n删吃1个棋子"},
    {Str::OldCaptureString, "手动删吃1个棋串及n个棋子\n删吃1个棋串"},
    {Str::OldPassOrTenuki, "虚着或脱先"},
    {Str::OldHumanVsHumanMode, "人与人对弈模式/n人人模式"},
    {Str::OldHumanVsComputerMode, "人与计算机Lumi围程序对弈/n人机模式"},
    {Str::OldComputerVsHumanMode, "计算机Lumi围程序与人对弈/n机人模式"},
    {Str::OldPassOne, "虚着PASS 1手/n虚着PASS"},
    {Str::AppName, "Karvo"},
    {Str::Idle, "就绪"},
};

static_assert(IsSortedById(kStrings), "sorted, and each identifier once");

} // namespace

std::string_view FindProgramString(unsigned id)
{
    return FindText(kStrings, id);
}
