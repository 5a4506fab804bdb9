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
    {Str::AppName, "Karvo"},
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

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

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
