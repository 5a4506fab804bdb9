#include "view/DigitGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every ordered pair of digits side by side: 00 01 02 ... 98 99.
QString EveryPair()
{
    QString s;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            s += QChar(u'0' + a);
            s += QChar(u'0' + b);
        }
    return s;
}

int Fixed(qreal v)
{
    return static_cast<int>(std::lround(v * 64));
}

} // namespace

CDigitGlyphs::CDigitGlyphs(const QFont& font) : m_font(font) {}

// Laid out whole, the pairs show what the font does between two digits. Once,
// when the first number is drawn: not on the way to the first frame.
void CDigitGlyphs::LayOut()
{
    m_bLaidOut = true;
    const QString text = EveryPair();
    QTextLayout layout(text, m_font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != text.size())
        return;
    const QGlyphRun& run = runs[0];
    const qreal base = line.y() + line.ascent();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    std::array<bool, 10> bSeen{};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int d = text[i].unicode() - u'0';
        if (!bSeen[static_cast<std::size_t>(d)]) {
            bSeen[static_cast<std::size_t>(d)] = true;
            m_glyphs[static_cast<std::size_t>(d)] = glyphs[i];
        }
        // One glyph for each digit, on the baseline, at whole 64ths as a layout places them.
        if (m_glyphs[static_cast<std::size_t>(d)] != glyphs[i] || positions[i].y() != base
            || positions[i].x() * 64 != Fixed(positions[i].x()))
            return;
    }
    m_advance = Fixed(positions[1].x());
    if (m_advance <= 0)
        return;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Fixed(positions[i].x()) != i * m_advance)
            return;
    m_rawFont = run.rawFont();
    m_bSideBySide = true;
}

QGlyphRun CDigitGlyphs::RunOf(int place, int digit) const
{
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes({m_glyphs[static_cast<std::size_t>(digit)]});
    run.setPositions({QPointF(place * m_advance / 64.0, 0)});
    return run;
}

const CDigitGlyphs::CStamp& CDigitGlyphs::StampOf(int nRatio, int place, int digit)
{
    CStamp& stamp = m_stamps[static_cast<std::size_t>(((nRatio - 1) * kPlaces + place) * 10 + digit)];
    if (stamp.bMade)
        return stamp;
    stamp.bMade = true;
    // Room for the glyph at its place, a line above and below its baseline.
    const int em = m_rawFont.pixelSize() > 0 ? static_cast<int>(std::ceil(m_rawFont.pixelSize())) : 16;
    const QPoint baseline(2 * em, 3 * em);
    const int right = baseline.x() + (place + 1) * m_advance / 64 + 3 * em;
    QImage picture(QSize(right, 5 * em) * nRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(nRatio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // An opaque pen's alpha there is the glyph's coverage, whatever its colour.
        painter.setPen(Qt::black);
        painter.drawGlyphRun(baseline, RunOf(place, digit));
    }
    QRect inked;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* pLine = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(pLine[x]) != 0)
                inked |= QRect(x, y, 1, 1);
    }
    if (inked.isEmpty())
        return stamp;
    stamp.offset = inked.topLeft() - baseline * nRatio;
    // Whole groups of four across, the rest uncovered: a row blends in groups.
    stamp.width = (inked.width() + 3) / 4 * 4;
    stamp.height = inked.height();
    stamp.coverage.assign(static_cast<std::size_t>(stamp.width * stamp.height), 0);
    for (int y = 0; y < stamp.height; ++y) {
        const auto* pLine = reinterpret_cast<const quint32*>(picture.constScanLine(inked.top() + y)) + inked.left();
        for (int x = 0; x < inked.width(); ++x)
            stamp.coverage[static_cast<std::size_t>(y * stamp.width + x)] = static_cast<uchar>(qAlpha(pLine[x]));
    }
    return stamp;
}

const CDigitGlyphs::CKind* CDigitGlyphs::FindKind(const CRasterTarget& target) const
{
    for (const CKind& kind : m_kinds)
        if (kind.bWidget == target.bWidget && kind.format == target.format && kind.nRatio == target.nRatio)
            return &kind;
    return nullptr;
}

CDigitGlyphs::CKind& CDigitGlyphs::KindOf(const CRasterTarget& target)
{
    if (const CKind* pKind = FindKind(target))
        return const_cast<CKind&>(*pKind);
    return m_kinds.emplace_back(CKind{target.bWidget, target.format, target.nRatio});
}

int CDigitGlyphs::StraightGlyphs(const CRasterTarget& target) const
{
    const CKind* pKind = FindKind(target);
    return !pKind || pKind->bRefused ? 0 : static_cast<int>(std::ranges::count(pKind->verified, true));
}

void CDigitGlyphs::Blend(const CStamp& stamp, const CRasterTarget& target, QPoint at, QRgb colour)
{
    const int left = at.x() + stamp.offset.x();
    const int top = at.y() + stamp.offset.y();
    int x0, y0, x1, y1;
    if (!target.Clip(left, top, stamp.width, stamp.height, x0, y0, x1, y1))
        return;
    BlendCoverage(target.Line(y0) + x0, target.nStride / 4,
                  &stamp.coverage[static_cast<std::size_t>((y0 - top) * stamp.width + (x0 - left))], stamp.width,
                  x1 - x0 + 1, y1 - y0 + 1, colour);
}

void CDigitGlyphs::DrawChecked(QPainter& painter, const CRasterTarget& target, QPoint baseline, int place, int digit,
                               CKind& kind, QRgb colour)
{
    const CStamp& stamp = StampOf(target.nRatio, place, digit);
    const QPoint at = target.DevicePoint(baseline);
    // A margin around the stamp: what the painter draws beyond it counts too.
    constexpr int kMargin = 2;
    const QRect area = QRect(at + stamp.offset, QSize(stamp.width, stamp.height)).adjusted(-kMargin, -kMargin, kMargin, kMargin)
                       & target.clip;
    const QImage before = area.isEmpty() ? QImage() : target.pImage->copy(area);
    painter.drawGlyphRun(baseline, RunOf(place, digit));
    if (area.isEmpty() || stamp.width == 0 || kind.bRefused)
        return;
    QImage predicted = before;
    CRasterTarget scratch = target;
    scratch.pImage = &predicted;
    scratch.pBits = predicted.bits();
    scratch.nStride = predicted.bytesPerLine();
    scratch.clip = predicted.rect();
    Blend(stamp, scratch, at - area.topLeft(), colour);
    for (int y = 0; y < predicted.height(); ++y)
        if (std::memcmp(predicted.constScanLine(y), target.pImage->constScanLine(area.top() + y) + area.left() * 4,
                        static_cast<std::size_t>(predicted.width()) * 4) != 0) {
            kind.bRefused = true;
            return;
        }
    // Only a pixel partly covered tells one blend from another.
    const QRect shown = QRect(at + stamp.offset, QSize(stamp.width, stamp.height)) & target.clip;
    bool bPartial = false;
    for (int y = shown.top(); y <= shown.bottom() && !bPartial; ++y)
        for (int x = shown.left(); x <= shown.right() && !bPartial; ++x) {
            const QPoint s = QPoint(x, y) - at - stamp.offset;
            const uchar c = stamp.coverage[static_cast<std::size_t>(s.y() * stamp.width + s.x())];
            bPartial = c != 0 && c != 255;
        }
    if (bPartial)
        kind.verified[static_cast<std::size_t>(place * 10 + digit)] = true;
}

bool CDigitGlyphs::Draw(QPainter& painter, const CRasterTarget& target, QPoint baseline, int k, QRgb colour)
{
    if (!m_bLaidOut)
        LayOut();
    if (!m_bSideBySide || k < 0 || target.nRatio > kRatios || qAlpha(colour) != 255
        || !painter.testRenderHint(QPainter::TextAntialiasing)
        || painter.testRenderHint(QPainter::VerticalSubpixelPositioning))
        return false;
    CKind& kind = KindOf(target);
    if (kind.bRefused)
        return false;
    char digits[16];
    int n = 0;
    for (unsigned v = static_cast<unsigned>(k);; v /= 10) {
        digits[n++] = static_cast<char>(v % 10);
        if (v < 10)
            break;
    }
    std::reverse(digits, digits + n);
    const QPoint at = target.DevicePoint(baseline);
    for (int place = 0; place < n; ++place) {
        const int digit = digits[place];
        if (kind.bRefused) {
            painter.drawGlyphRun(baseline, RunOf(place, digit));
            continue;
        }
        if (!kind.verified[static_cast<std::size_t>(place * 10 + digit)]) {
            DrawChecked(painter, target, baseline, place, digit, kind, colour);
            continue;
        }
        Blend(StampOf(target.nRatio, place, digit), target, at, colour);
    }
    return true;
}
