#pragma once

#include "framework/qt/RasterTarget.h"
#include "view/DigitGlyphs.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QRect>

#include <array>
#include <optional>

class QPainter;

// The red move numbers on the stones. On a target whose pixels can be written
// straight, a number's digits are blended there (CDigitGlyphs). Elsewhere each
// number's text is laid out once and then drawn from its glyphs wherever that
// gives the pixels of drawing the text (whole pixel ratios, the raster engine,
// no rotation); elsewhere still, a printer page for one, the text is drawn as
// text.
class CMoveNumberText
{
public:
    // Bold sans, set in pixels: the same size on the screen, a page and a picture.
    static const QFont& Font();

    CMoveNumberText();

    // Sets up painter for the numbers (colour, font, no background); the text's
    // ascent, which puts a number's baseline below its top. Until the next
    // Begin, the numbers go to that painter as it stands now.
    int Begin(QPainter& painter);
    // The same with the painter's target, already looked for (null for none).
    int Begin(QPainter& painter, const CRasterTarget* pTarget);
    // Number k with its baseline's left end at baseline, on a painter made ready by Begin.
    void Draw(QPainter& painter, QPoint baseline, int k);

    // The digits written straight where Begin's painter allows it (for tests).
    const CDigitGlyphs& Digits() const { return m_digits; }

    // Every pixel the text of k can touch, with its top-left at topLeft.
    static QRect Box(QPoint topLeft, int k);

private:
    // The last numbers laid out, each in the slot of its value: the ten shown
    // are consecutive, so stepping or playing lays out one number at most.
    struct CSlot
    {
        int k = -1;
        QList<QGlyphRun> runs;
    };
    std::array<CSlot, 32> m_slots;
    CDigitGlyphs m_digits;
    std::optional<CRasterTarget> m_target;   // where Begin's painter writes straight

    const QList<QGlyphRun>& RunsOf(int k);
};
