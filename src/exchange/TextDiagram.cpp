#include "exchange/TextDiagram.h"

#include "model/TurnSchedule.h"

namespace {

char FieldOf(StoneColor c)
{
    switch (c) {
    case Stone::Black: return 'X';
    case Stone::White: return 'O';
    case Stone::Third: return '#';
    default: return '.';
    }
}

} // namespace

std::string TextDiagram(const BoardCells& cells, std::int64_t nMovesApplied)
{
    std::string text;
    text.reserve(kBoardSide * kBoardSide * 2 + 64);
    for (int row = 0; row < kBoardSide; ++row) {
        for (int col = 0; col < kBoardSide; ++col) {
            if (col > 0)
                text += ' ';
            text += FieldOf(cells[static_cast<std::size_t>(row * kBoardSide + col)]);
        }
        text += '\n';
    }
    text += std::to_string(nMovesApplied);
    for (int k = 1; k <= 4; ++k) {
        text += ' ';
        text += ColorOfMove(nMovesApplied + k).name;
    }
    text += '\n';
    return text;
}
