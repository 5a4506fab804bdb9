#pragma once

#include <QImage>

// Draws the tool bar's bitmap: 21 images of 16 x 15 side by side in the 16
// standard colours on light grey. Deterministic, so the committed file can be
// checked against a fresh drawing.
namespace ToolbarArt {
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kImageCount = 21;
constexpr QRgb kBackground = 0xFFC0C0C0;   // light grey (192, 192, 192)

QImage DrawToolBarStrip();
// The 16 standard colours, the colour table of the strip.
QList<QRgb> StandardColours();
}
