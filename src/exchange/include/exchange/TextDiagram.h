#pragma once

#include "exchange/BoardCells.h"

#include <cstdint>
#include <string>

// A position as plain text: 19 lines of 19 fields split by single spaces, the
// top row first ("." empty, "X" black, "O" white, "#" the third colour), then
// the move number and the names of the next four colours, as the panel gives
// them. UTF-8, each line ending in "\n".
std::string TextDiagram(const BoardCells& cells, std::int64_t nMovesApplied);
