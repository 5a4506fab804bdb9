#pragma once

#include "model/BoardPoint.h"

#include <optional>
#include <string>
#include <string_view>

// What Karvo's SGF writer and reader share.
namespace Sgf {

// The private property that carries a record entry exactly: "row,column" as
// the record stores them, in decimal.
constexpr std::string_view kEntryProperty = "KRV";
// The program's name in AP[name:version].
constexpr std::string_view kApplication = "Karvo";

// A point of the 19 x 19 board as two letters, column first ("aa" top left).
std::string PointText(BoardPoint p);
// The point two letters name; nullopt when they are not on a 19 x 19 board.
std::optional<BoardPoint> PointOfText(std::string_view text);

std::string EntryText(BoardPoint p);
std::optional<BoardPoint> EntryOfText(std::string_view text);

} // namespace Sgf
