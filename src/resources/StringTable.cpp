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
    // Command strings: the status prompt, then after the line break the tool tip.
    // A few are used by nothing; they stay as they were.
    {32771, "后退一步"},
    {32772, "后退一步\n后退"},
    {32773, "前进一步\n前进"},
    {32776, "到棋谱还没有落子的开始\n到开局"},
    {32777, "前进到棋谱的最后一手\n到局末"},
    {32780, "排局空动作1手"},
    {32781, "排局空动作2手"},
    {32782, "排局空动作5手"},
    {32783, "排局空动作10手"},
    {32784, "删除1个棋子"},
    {32785, "删除1个棋串/n个棋子"},
    {32787, "Pass 1手/虚着1手\n虚着Pass"},
    {32788, "排局时空着1手Null1\n空着1手"},
    {32789, "排局时空动作2手,使手数为某个起始值,通常为60\n空动作2手"},
    {32790, "排局时空着5手Null5\n空着5手"},
    {32791, "排局时空着到60手\n空着到60手"},
    {32792, "手动删吃1个棋子\n删吃1个棋子"},
    {32793, "手动删吃1个棋串及n个棋子\n删吃1个棋串"},
    {32794, "虚着或脱先"},
    {32795, "人与人对弈模式/n人人模式"},
    {32796, "人与人对弈\n人人对弈"},
    {32797, "人与计算机Lumi围程序对弈/n人机模式"},
    {32799, "人与计算机Lumi围程序对弈\n人机对弈"},
    {32800, "计算机Lumi围程序与人对弈/n机人模式"},
    {32801, "计算机Lumi围程序与人对弈\n人机对弈"},
    {32802, "虚着PASS 1手/n虚着PASS"},
    {32805, "排局时空着3手Null3\n空着3手"},
    {32806, "排局时空着到60手Null To 60\n空着到60手"},
    {Str::AppName, "Karvo"},
    {Str::Idle, "就绪"},
};

static_assert(IsSortedById(kStrings), "sorted, and each identifier once");

} // namespace

std::string_view FindProgramString(unsigned id)
{
    return FindText(kStrings, id);
}
