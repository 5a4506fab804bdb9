#include "exchange/SgfFormat.h"

#include <charconv>

namespace Sgf {

std::string PointText(BoardPoint p)
{
    return {static_cast<char>('a' + p.col - kBoardFirst), static_cast<char>('a' + p.row - kBoardFirst)};
}

std::optional<BoardPoint> PointOfText(std::string_view text)
{
    constexpr char kLast = 'a' + (kBoardLast - kBoardFirst);
    if (text.size() != 2 || text[0] < 'a' || text[0] > kLast || text[1] < 'a' || text[1] > kLast)
        return std::nullopt;
    return BoardPoint{text[1] - 'a' + kBoardFirst, text[0] - 'a' + kBoardFirst};
}

std::string EntryText(BoardPoint p)
{
    return std::to_string(p.row) + ',' + std::to_string(p.col);
}

namespace {

// A whole decimal int32, an optional minus sign and at least one digit.
std::optional<std::int32_t> Int32Of(std::string_view text)
{
    std::int32_t n = 0;
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

} // namespace

std::optional<BoardPoint> EntryOfText(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto row = Int32Of(text.substr(0, comma));
    const auto col = Int32Of(text.substr(comma + 1));
    if (!row || !col)
        return std::nullopt;
    return BoardPoint{*row, *col};
}

} // namespace Sgf
