#pragma once

#include <QImage>

#include <vector>

// Draws the board view's pictures from their descriptions: sizes, line positions,
// colours and disc shapes, at any scale. Deterministic, so the committed files can
// be checked against a fresh drawing.
//
// A picture of N logical pixels is drawn N * scale device pixels wide (rounded);
// each device pixel takes the colour of the point of the description under its
// centre, so lines stay as crisp as the scale allows and discs follow their true
// outline. Scale 1 gives the plain pictures.
struct CPictureArt
{
    // Called as pfnDraw() for scale 1, or pfnDraw(2) for a screen of twice the density.
    struct CDrawer
    {
        QImage (*pfnAtScale)(double scale);
        QImage operator()(double scale = 1) const { return pfnAtScale(scale); }
    };

    unsigned nID;
    const char* pszWhat;
    CDrawer pfnDraw;
};

const std::vector<CPictureArt>& PictureArts();

// Whether the device pixel (x, y) of a stone square drawn at the scale lies on the
// stone's disc.
bool IsOnStoneDisc(int x, int y, double scale = 1);
