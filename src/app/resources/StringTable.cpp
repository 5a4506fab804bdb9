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
    {Str::AppName, "Karvo"},
    {Str::OpenFileTitle, "打开"},
    {Str::SaveFileTitle, "保存为"},
    {Str::AllFilesFilter, "所有文件 (*.*)"},
    {Str::Untitled, "无标题"},
    {Str::FailedToOpenDoc, "打开文档失败。"},
    {Str::FailedToSaveDoc, "保存文档失败。"},
    {Str::AskToSave, "将改动保存到 %1？"},
    {Str::FailedToCreateDoc, "建立空文档失败。"},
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
