#include "framework/core/DocString.h"

#include "resources/StringTable.h"

std::string_view GetDocString(DocField field)
{
    std::string_view rest = FindProgramString(Str::DocString);
    for (int i = 0; i < static_cast<int>(field); ++i) {
        const std::size_t cut = rest.find('\n');
        if (cut == std::string_view::npos)
            return {};
        rest.remove_prefix(cut + 1);
    }
    return rest.substr(0, rest.find('\n'));
}
