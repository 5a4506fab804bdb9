#pragma once

#include <QImage>

#include <vector>

// Draws the board view's pictures from their descriptions: sizes, line positions,
// colours and disc shapes. Deterministic, so the committed files can be checked
// against a fresh drawing.
struct CPictureArt
{
    unsigned nID;
    const char* pszWhat;
    QImage (*pfnDraw)();
};

const std::vector<CPictureArt>& PictureArts();

// Whether the pixel (x, y) of a stone square lies on the stone's disc.
bool IsOnStoneDisc(int x, int y);
