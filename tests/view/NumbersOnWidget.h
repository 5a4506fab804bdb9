#pragma once

// Move numbers drawn on a widget's own paint (its backing store, as on the
// screen) both as the board draws them and as text, each over the same pixels.
#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"
#include "framework/qt/RasterTarget.h"
#include "view/MoveNumberText.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class CNumbersWidget : public QWidget
{
public:
    explicit CNumbersWidget(std::vector<int> numbers) : m_numbers(std::move(numbers)) { resize(400, 300); }

    std::vector<int> differing;   // the numbers whose pixels differ
    bool bPainted = false;
    int nStraight = 0;            // the board's digits written straight, at their places

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (bPainted)
            return;
        bPainted = true;
        QPainter painter(this);
        // The board's colours, bands of others and the three stones under the numbers.
        painter.fillRect(rect(), QColor(220, 180, 110));
        for (int x = 0; x < width(); x += 9)
            painter.fillRect(QRect(x, 0, 3, height()), QColor(40 + x % 200, 90, 200));
        const qreal ratio = devicePixelRatioF();
        const unsigned stones[] = {Res::BmpBlack, Res::BmpWhite, Res::BmpThird};
        for (int y = 0; y < height(); y += 30)
            for (int x = 0; x < width(); x += 40)
                painter.drawImage(QPoint(x, y), LoadBitmap(stones[(x / 40 + y / 30) % 3], ratio));
        const std::optional<CRasterTarget> target = CRasterTarget::Of(painter);
        if (!target)
            return;
        QImage& pixels = *target->pImage;
        const QFont font = CMoveNumberText::Font();
        CMoveNumberText numbers;
        for (std::size_t i = 0; i < m_numbers.size(); ++i) {
            const int k = m_numbers[i];
            // Over every background: the places step across the stones and bands.
            const QPoint top(static_cast<int>(i * 7 % 300), static_cast<int>(i * 13 % 260));
            const QRect box = CMoveNumberText::Box(top, k);
            const QRect device = QRect(target->DevicePoint(box.topLeft()), box.size() * target->nRatio) & pixels.rect();
            const QImage under = pixels.copy(device);
            const int ascent = numbers.Begin(painter);
            numbers.Draw(painter, top + QPoint(0, ascent), k);
            const QImage board = pixels.copy(device);
            Restore(pixels, device, under);
            painter.setFont(font);
            painter.drawText(top + QPoint(0, ascent), QString::number(k));
            if (pixels.copy(device) != board)
                differing.push_back(k);
            Restore(pixels, device, under);
        }
        numbers.Begin(painter);
        nStraight = numbers.Digits().StraightGlyphs(*CRasterTarget::Of(painter));
    }

private:
    static void Restore(QImage& pixels, const QRect& device, const QImage& under)
    {
        for (int y = 0; y < device.height(); ++y)
            std::memcpy(pixels.scanLine(device.top() + y) + device.left() * 4, under.constScanLine(y),
                        static_cast<std::size_t>(device.width()) * 4);
    }

    std::vector<int> m_numbers;
};

// Every number the board can show with up to four digits, and larger ones.
inline std::vector<int> NumbersToCompare()
{
    std::vector<int> numbers;
    for (int k = 1; k <= 9999; ++k)
        numbers.push_back(k);
    for (const int k : {10000, 12345, 65535, 99999, 100000, 987654, 1000000, 2147483647})
        numbers.push_back(k);
    return numbers;
}

// The numbers drawn on a shown widget at the screen's pixel ratio: none differs.
inline void ExpectNumbersOnWidgetAsText()
{
    CNumbersWidget widget(NumbersToCompare());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.bPainted; }));
    EXPECT_TRUE(widget.differing.empty()) << widget.differing.size() << " differ, the first " << widget.differing.front();
    // Every digit at each of the first four places (a number starts with no 0).
    EXPECT_GE(widget.nStraight, 39);
}
