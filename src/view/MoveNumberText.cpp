#include "view/MoveNumberText.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixelSize = 13;   // its line is then about 16 pixels high
constexpr int kFringe = 2;       // for the edges of smoothed glyphs
const QColor kNumberRed(255, 0, 0);

int DigitsOf(int k)
{
    int n = k < 0 ? 2 : 1;
    for (unsigned v = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k); v >= 10; v /= 10)
        ++n;
    return n;
}

// Where glyphs drawn from a layout land on the pixels drawing the text gives:
// the raster engine, which renders both through one glyph cache, at whole
// pixel ratios and without scaling or turning of the painter's own.
bool DrawsFromGlyphs(const QPainter& painter)
{
    const QPaintEngine* pEngine = painter.paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster || !painter.device())
        return false;
    const qreal dpr = painter.device()->devicePixelRatioF();
    return dpr == std::floor(dpr) && painter.worldTransform().type() <= QTransform::TxTranslate;
}

} // namespace

const QFont& CMoveNumberText::Font()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Sans Serif"));
        f.setStyleHint(QFont::SansSerif);
        f.setWeight(QFont::Bold);
        f.setPixelSize(kPixelSize);
        return f;
    }();
    return font;
}

int CMoveNumberText::Begin(QPainter& painter)
{
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(kNumberRed);
    painter.setFont(Font());
    return painter.fontMetrics().ascent();
}

void CMoveNumberText::Draw(QPainter& painter, QPoint baseline, int k)
{
    if (!DrawsFromGlyphs(painter)) {
        painter.drawText(baseline, QString::number(k));
        return;
    }
    for (const QGlyphRun& run : RunsOf(k))
        painter.drawGlyphRun(baseline, run);
}

const QList<QGlyphRun>& CMoveNumberText::RunsOf(int k)
{
    CSlot& slot = m_slots[static_cast<unsigned>(k) % m_slots.size()];
    if (slot.k == k && k >= 0)
        return slot.runs;
    QTextLayout layout(QString::number(k), Font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Each glyph placed from the baseline's left end, as drawing the text places it.
    const qreal base = line.isValid() ? line.y() + line.ascent() : 0;
    slot.runs = layout.glyphRuns();
    for (QGlyphRun& run : slot.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p.ry() -= base;
        run.setPositions(positions);
    }
    slot.k = k;
    return slot.runs;
}

QRect CMoveNumberText::Box(QPoint topLeft, int k)
{
    // Measured once: no digit is wider than the widest, none taller than a line.
    static const QSize digit = [] {
        const QFontMetrics metrics(Font());
        int width = 0;
        for (const char d : "0123456789-")
            if (d)
                width = std::max({width, metrics.horizontalAdvance(QChar(d)), metrics.boundingRect(QChar(d)).right() + 1});
        return QSize(width, metrics.height());
    }();
    return QRect(topLeft, QSize(DigitsOf(k) * digit.width(), digit.height()))
        .adjusted(-kFringe, -kFringe, kFringe, kFringe);
}
