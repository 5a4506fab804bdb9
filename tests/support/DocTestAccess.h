#pragma once

#include "model/KarvoDoc.h"
#include "DocTestAccess.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// Positions and settings no operation of the game makes, for tests, the fuzz
// checks and the benchmarks: a cell of any value, a move number without its
// board, a damaged record entry, the strings' tuning.
class CKarvoDocTestAccess
{
public:
    static void SetCell(CKarvoDoc& doc, BoardPoint p, StoneColor v) { doc.m_board[p.row][p.col] = v; }
    static void SetCurrentMove(CKarvoDoc& doc, std::int32_t n) { doc.m_nCurrentMove = n; }
    static void SetRound(CKarvoDoc& doc, std::int32_t n) { doc.m_nRound = n; }
    static void SetPassCount(CKarvoDoc& doc, std::int32_t n) { doc.m_nPassCount = n; }
    static void SetJustPassed(CKarvoDoc& doc, std::int32_t n) { doc.m_nJustPassed = n; }
    static void SetLastMove(CKarvoDoc& doc, std::int32_t x, std::int32_t y, std::string strColor)
    {
        doc.m_nLastX = x;
        doc.m_nLastY = y;
        doc.m_strLastColor = std::move(strColor);
    }
    static void SetEntry(CKarvoDoc& doc, std::size_t i, BoardPoint p) { doc.m_moves.at(i) = p; }
    static CStoneStrings& Strings(CKarvoDoc& doc) { return doc.m_strings; }
};

using Grid = std::array<std::array<StoneColor, kGridSize>, kGridSize>;

// Every cell of the grid, to compare whole positions.
inline Grid GridOf(const CKarvoDoc& doc)
{
    Grid grid{};
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            grid[r][c] = doc.CellAt({r, c});
    return grid;
}
