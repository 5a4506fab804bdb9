#pragma once

#include "model/BoardPoint.h"

#include <optional>

// The pictures the board is drawn from, in pixels.
namespace Picture {
constexpr int kStoneSize = 30;
constexpr int kBoardSize = 620;
constexpr int kBackgroundSize = 650;
constexpr int kMaskDisc = 28;        // diameter of the mask's disc, centred in the stone square
constexpr int kBoardFirstLine = 40;  // the board's lines lie 40, 70, ..., 580 pixels from its edges
constexpr int kBoardLineStep = 30;
}

struct CPixelPoint
{
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(CPixelPoint, CPixelPoint) = default;
};

// Left and top inside, right and bottom just outside.
struct CPixelRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(CPixelRect, CPixelRect) = default;
};

// The one mapping between board points and pixels of the board view. The board is
// anchored at fixed positions; it neither scales nor centres with the window.
class CBoardGeometry
{
public:
    constexpr CBoardGeometry(int nOriginX, int nOriginY, int nCellSize)
        : m_nOriginX(nOriginX), m_nOriginY(nOriginY), m_nCellSize(nCellSize)
    {
    }

    constexpr int Half() const { return m_nCellSize / 2; }
    constexpr int MarkerRadius() const { return m_nCellSize / 5; }

    constexpr int LineX(int col) const { return m_nOriginX + (col - 1) * m_nCellSize; }
    // Rows are drawn 10 pixels below the origin, but hit-tested from 15 below it.
    constexpr int LineY(int row) const { return m_nOriginY + 10 + (row - 1) * m_nCellSize; }

    constexpr CPixelPoint BoardOrigin() const { return {m_nOriginX - 40, m_nOriginY - 30}; }
    constexpr CPixelPoint StoneOrigin(BoardPoint p) const
    {
        return {LineX(p.col) - Half(), LineY(p.row) - Half()};
    }
    constexpr CPixelRect MarkerBox(BoardPoint p) const
    {
        const int r = MarkerRadius();
        return {LineX(p.col) - r, LineY(p.row) - r, LineX(p.col) + r, LineY(p.row) + r};
    }
    // Top-left corner of a move number: the stone's left edge, five pixels below its top.
    constexpr CPixelPoint NumberOrigin(BoardPoint p) const
    {
        return {LineX(p.col) - Half(), m_nOriginY + (p.row - 1) * m_nCellSize - Half() + 15};
    }

    // The point a press at (x, y) selects; nothing outside the accepted square.
    constexpr std::optional<BoardPoint> HitTest(int x, int y) const
    {
        const int h = Half();
        const int s = m_nCellSize;
        if (x < m_nOriginX - h || x >= m_nOriginX + 18 * s + h)
            return std::nullopt;
        if (y < m_nOriginY + 15 - h || y >= m_nOriginY + 18 * s + h + 15)
            return std::nullopt;
        return BoardPoint{(y - m_nOriginY - 15 + h) / s + 1, (x - m_nOriginX + h) / s + 1};
    }

private:
    int m_nOriginX;
    int m_nOriginY;
    int m_nCellSize;
};

// Where the board view puts the board: the first line's origin and the cell size.
inline constexpr CBoardGeometry kBoardGeometry{100, 30, 30};
