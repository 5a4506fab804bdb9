#pragma once

#include "framework/qt/RasterTarget.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QRawFont>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

// The move numbers written straight into a raster target, digit by digit.
// Where the font sets digits side by side (each its own glyph, one advance for
// all, nothing between two of them: checked once over every pair), a number
// is its digits' glyphs at whole advances from its start. Each digit at each
// place and pixel ratio is rendered once through Qt onto a clear picture, whose
// alpha is the glyph's coverage, and blended with the raster engine's own
// arithmetic (BlendCoverage). A glyph is written so on a kind of target (a
// widget or an image, its format and ratio) only after drawing it there
// through the painter gave exactly the pixels predicted; a glyph that did not
// stops it for that kind for good. Until then, and for anything else, glyphs
// go through the painter.
class CDigitGlyphs
{
public:
    explicit CDigitGlyphs(const QFont& font);

    // Number k (not negative) with its baseline's left end at baseline (logical
    // pixels) in colour (opaque), on painter, whose pen is that colour, over
    // target; false, drawing nothing, where numbers are not drawn here.
    bool Draw(QPainter& painter, const CRasterTarget& target, QPoint baseline, int k, QRgb colour);

    // How many digits at their places are written straight on targets of this
    // kind, none once one was refused there (for tests).
    int StraightGlyphs(const CRasterTarget& target) const;

private:
    static constexpr int kPlaces = 10;   // digits of the largest number
    static constexpr int kRatios = 4;    // whole ratios 1 to 4

    // One digit's coverage at one place: rows of bytes, its top-left relative
    // to the baseline's device pixel.
    struct CStamp
    {
        bool bMade = false;
        QPoint offset;
        int width = 0;
        int height = 0;
        std::vector<uchar> coverage;
    };
    struct CKind
    {
        bool bWidget;
        QImage::Format format;
        int nRatio;
        bool bRefused = false;
        std::array<bool, kPlaces * 10> verified{};
    };

    const CStamp& StampOf(int nRatio, int place, int digit);
    CKind& KindOf(const CRasterTarget& target);
    const CKind* FindKind(const CRasterTarget& target) const;
    QGlyphRun RunOf(int place, int digit) const;
    static void Blend(const CStamp& stamp, const CRasterTarget& target, QPoint at, QRgb colour);
    // Draws the glyph through the painter and checks the pixels against the stamp's.
    void DrawChecked(QPainter& painter, const CRasterTarget& target, QPoint baseline, int place, int digit,
                     CKind& kind, QRgb colour);

    void LayOut();

    QFont m_font;
    bool m_bLaidOut = false;
    QRawFont m_rawFont;
    bool m_bSideBySide = false;
    int m_advance = 0;   // in 64ths of a logical pixel
    std::array<quint32, 10> m_glyphs{};
    std::array<CStamp, kRatios * kPlaces * 10> m_stamps;
    std::vector<CKind> m_kinds;
};
