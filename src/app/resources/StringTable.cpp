#include "app/resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry
{
    unsigned id;
    std::string_view text;
};

// Sorted by identifier.
constexpr Entry kStrings[] = {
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
    {Str::ButtonYes, "是(&Y)"},
    {Str::ButtonNo, "否(&N)"},
    {Str::ButtonCancel, "取消"},
    {Str::NoPrinter, "没有可用的打印机。请先安装一台打印机，再打印。"},
    {Str::PrinterNotFound, "找不到打印机 %1。"},
    {Str::PrintFailed, "无法打印到所选的打印机。"},
    {Str::PrintSetupTitle, "打印设置"},
    // Command strings: the status prompt, then after the line break the tool tip.
    // A few of the program's own are used by nothing; they stay as they were.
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
    {57600, "建立新文档\n新建"},
    {57601, "打开一个现有文档\n打开"},
    {57602, "关闭活动文档\n关闭"},
    {57603, "保存活动文档\n保存"},
    {57604, "将活动文档以一个新文件名保存\n另存为"},
    {57605, "改变打印选项\n页面设置"},
    {57606, "改变打印机及打印选项\n打印设置"},
    {57607, "打印活动文档\n打印"},
    {57609, "显示整页\n打印预览"},
    {57616, "打开该文档"},
    {57617, "打开该文档"},
    {57618, "打开该文档"},
    {57619, "打开该文档"},
    {57634, "复制被选对象并将其置于剪贴板上\n复制"},
    {57635, "剪切被选对象并将其置于剪贴板上\n剪切"},
    {57637, "插入剪贴板内容\n粘贴"},
    {57643, "撤消最后一步操作\n撤消"},
    {57664, "显示程序信息，版本号和版权\n关于"},
    {57665, "退出应用程序；提示保存文档\n退出"},
    {57680, "切换到下一个窗格\n下一窗格"},
    {57681, "切换回前一个窗格\n前一窗格"},
    {59137, "大写"},
    {59138, "数字"},
    {59139, "滚动"},
    {59392, "显示或隐藏工具栏\n显隐工具栏"},
    {59393, "显示或隐藏状态栏\n显隐状态栏"},
    {Str::OpenFileTitle, "打开"},
    {Str::SaveFileTitle, "保存为"},
    {Str::AllFilesFilter, "所有文件 (*.*)"},
    {Str::Untitled, "无标题"},
    {Str::FailedToOpenDoc, "打开文档失败。"},
    {Str::FailedToSaveDoc, "保存文档失败。"},
    {Str::AskToSave, "将改动保存到 %1？"},
    {Str::FailedToCreateDoc, "建立空文档失败。"},
    {Str::UnexpectedFileFormat, "非预期的文件格式。"},
    {Str::Unregistered, "系统注册项已被移除并且相应的 INI 文件（假如存在）也被删除。"},
    {Str::FileGeneric, "在对 %1 进行访问时发生了一个不明错误。"},
    {Str::FileNotFound, "没有找到 %1。"},
    {Str::FileBadPath, "%1 中包含无效的路径。"},
    {Str::FileTooManyOpen, "无法打开 %1 因为太多文件已被打开。"},
    {Str::FileAccessDenied, "对 %1 的存取被拒绝。"},
    {Str::FileInvalid, "一个无效的文件柄与 %1 相关联。"},
    {Str::FileDirectoryFull, "该目录已满，无法创建 %1。"},
    {Str::FileHardIO, "在存取 %1 时一个硬件输入/输出错误被报告。"},
    {Str::FileSharingViolation, "在存取 %1 时发生共享违例。"},
    {Str::FileLockViolation, "在存取 %1 时发生锁违例。"},
    {Str::FileDiskFull, "在存取 %1 时磁盘已满。"},
};

// Sorted, and each identifier once.
static_assert(std::adjacent_find(std::begin(kStrings), std::end(kStrings),
                                 [](const Entry& a, const Entry& b) { return a.id >= b.id; })
              == std::end(kStrings));

} // namespace

std::string_view LoadString(unsigned id)
{
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, unsigned key) { return e.id < key; });
    return it != std::end(kStrings) && it->id == id ? it->text : std::string_view{};
}

std::string FormatString(unsigned id, std::string_view arg)
{
    const std::string_view text = LoadString(id);
    std::string out;
    out.reserve(text.size() + arg.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            out += arg;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
