#include "view/MoveNumberText.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixelSize = 13;   // its line is then about 16 pixels high
constexpr int kFringe = 1;       // for the edges of smoothed glyphs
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

CMoveNumberText::CMoveNumberText() : m_digits(Font()) {}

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
    const std::optional<CRasterTarget> target = CRasterTarget::Of(painter);
    return Begin(painter, target ? &*target : nullptr);
}

int CMoveNumberText::Begin(QPainter& painter, const CRasterTarget* pTarget)
{
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(kNumberRed);
    m_target = pTarget ? std::optional<CRasterTarget>(*pTarget) : std::nullopt;
    if (DrawsFromGlyphs(painter)) {
        // The glyphs carry their font; the font's ascent in pixels is that on
        // any device a raster painter draws on.
        static const int ascent = QFontMetrics(Font()).ascent();
        return ascent;
    }
    painter.setFont(Font());
    return painter.fontMetrics().ascent();
}

void CMoveNumberText::Draw(QPainter& painter, QPoint baseline, int k)
{
    if (m_target && m_digits.Draw(painter, *m_target, baseline, k, kNumberRed.rgb()))
        return;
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
    // Measured once: no digit reaches further left than the leftmost, is wider
    // than the widest or taller than a line. Smoothing can add a pixel beside
    // the outlines, except on the left, where the digits leave room of their own.
    static const QRect digit = [] {
        const QFontMetrics metrics(Font());
        int left = 0;
        int width = 0;
        for (const char d : "0123456789-")
            if (d) {
                const QRect ink = metrics.boundingRect(QChar(d));
                left = std::min(left, ink.left());
                width = std::max({width, metrics.horizontalAdvance(QChar(d)), ink.right() + 1});
            }
        return QRect(left, -kFringe, width, metrics.height() + 2 * kFringe);
    }();
    return QRect(topLeft.x() + digit.left(), topLeft.y() + digit.top(),
                 DigitsOf(k) * digit.width() - digit.left() + kFringe, digit.height());
}
