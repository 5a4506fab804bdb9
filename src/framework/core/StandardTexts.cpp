#include "framework/core/StandardTexts.h"

#include "resources/StringTable.h"
#include "resources/TextTable.h"


namespace {

// Sorted by identifier. The prompts of the standard commands the program
// presents are in its command table; the two below it leaves out. A command
// string is the status prompt, then after the line break the tool tip.
constexpr CTextEntry kStandardTexts[] = {
    {AfxStr::ButtonYes, "是(&Y)"},
    {AfxStr::ButtonNo, "否(&N)"},
    {AfxStr::ButtonCancel, "取消"},
    {AfxStr::NoPrinter, "没有可用的打印机。请先安装一台打印机，再打印。"},
    {AfxStr::PrinterNotFound, "找不到打印机 %1。"},
    {AfxStr::PrintFailed, "无法打印到所选的打印机。"},
    {AfxStr::PrintSetupTitle, "打印设置"},
    {57602, "关闭活动文档\n关闭"},
    {57605, "改变打印选项\n页面设置"},
    {59137, "大写"},
    {59138, "数字"},
    {59139, "滚动"},
    {AfxStr::OpenFileTitle, "打开"},
    {AfxStr::SaveFileTitle, "保存为"},
    {AfxStr::AllFilesFilter, "所有文件 (*.*)"},
    {AfxStr::Untitled, "无标题"},
    {AfxStr::FailedToOpenDoc, "打开文档失败。"},
    {AfxStr::FailedToSaveDoc, "保存文档失败。"},
    {AfxStr::AskToSave, "将改动保存到 %1？"},
    {AfxStr::FailedToCreateDoc, "建立空文档失败。"},
    {AfxStr::UnexpectedFileFormat, "非预期的文件格式。"},
    {AfxStr::Unregistered, "系统注册项已被移除并且相应的 INI 文件（假如存在）也被删除。"},
    {AfxStr::FileGeneric, "在对 %1 进行访问时发生了一个不明错误。"},
    {AfxStr::FileNotFound, "没有找到 %1。"},
    {AfxStr::FileBadPath, "%1 中包含无效的路径。"},
    {AfxStr::FileTooManyOpen, "无法打开 %1 因为太多文件已被打开。"},
    {AfxStr::FileAccessDenied, "对 %1 的存取被拒绝。"},
    {AfxStr::FileInvalid, "一个无效的文件柄与 %1 相关联。"},
    {AfxStr::FileDirectoryFull, "该目录已满，无法创建 %1。"},
    {AfxStr::FileHardIO, "在存取 %1 时一个硬件输入/输出错误被报告。"},
    {AfxStr::FileSharingViolation, "在存取 %1 时发生共享违例。"},
    {AfxStr::FileLockViolation, "在存取 %1 时发生锁违例。"},
    {AfxStr::FileDiskFull, "在存取 %1 时磁盘已满。"},
};

static_assert(IsSortedById(kStandardTexts), "sorted, and each identifier once");

} // namespace

std::string_view FindStandardText(unsigned id)
{
    return FindText(kStandardTexts, id);
}

std::string_view LoadString(unsigned id)
{
    const std::string_view text = FindProgramString(id);
    return text.empty() ? FindStandardText(id) : text;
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
