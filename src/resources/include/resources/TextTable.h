#pragma once

#include <algorithm>
#include <span>
#include <string_view>

// A table of texts by identifier, sorted, each identifier once: the program's
// string table and the framework's standard texts are both such tables.
struct CTextEntry
{
    unsigned id;
    std::string_view text;
};

constexpr bool IsSortedById(std::span<const CTextEntry> table)
{
    return std::adjacent_find(table.begin(), table.end(),
                              [](const CTextEntry& a, const CTextEntry& b) { return a.id >= b.id; })
           == table.end();
}

// The text of id; empty when the table has none.
constexpr std::string_view FindText(std::span<const CTextEntry> table, unsigned id)
{
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const CTextEntry& e, unsigned key) { return e.id < key; });
    return it != table.end() && it->id == id ? it->text : std::string_view{};
}
