// The move numbers drawn from their laid-out glyphs give the pixels of drawing
// their text, and stay inside the box the repaints go by.
#include "view/MoveNumberText.h"

#include "resources/ResourceIds.h"
#include "framework/qt/Bitmaps.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<int> kNumbers = {1, 7, 9, 10, 11, 42, 99, 100, 101, 361, 999, 1000, 4711, 65535, 1000000, 2147483647};

// A background that is not plain: the board's colours under a stone of each
// kind, and bands of other colours between them.
QImage Background(qreal ratio)
{
    QImage image((QSizeF(400, 60) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(220, 180, 110));
    QPainter painter(&image);
    for (int x = 0; x < 400; x += 9)
        painter.fillRect(QRect(x, 0, 3, 60), QColor(40 + x % 200, 90, 200));
    int x = 10;
    for (const unsigned id : {Res::BmpBlack, Res::BmpWhite, Res::BmpThird}) {
        painter.drawImage(QPoint(x, 10), LoadBitmap(id, ratio));
        x += 40;
    }
    return image;
}

// Number k with the top of its text at top: drawn as text in the numbers' font
// and colour, and as the board draws it.
QImage DrawnAsText(QImage image, QPoint top, int k)
{
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    painter.setFont(CMoveNumberText::Font());
    painter.drawText(top + QPoint(0, painter.fontMetrics().ascent()), QString::number(k));
    return image;
}

QImage DrawnFromGlyphs(CMoveNumberText& numbers, QImage image, QPoint top, int k)
{
    QPainter painter(&image);
    const int ascent = numbers.Begin(painter);
    numbers.Draw(painter, top + QPoint(0, ascent), k);
    return image;
}

TEST(MoveNumberText, GivesThePixelsOfTheText)
{
    // One set of layouts for every ratio, as a window moved between screens keeps it.
    CMoveNumberText numbers;
    for (const qreal ratio : {1.0, 2.0, 1.25, 1.5, 3.0, 1.0}) {
        const QImage background = Background(ratio);
        // Twice through, the second time from what the first laid out; at every
        // position of one stone picture and across the others.
        for (int pass = 0; pass < 2; ++pass)
            for (const int k : kNumbers)
                for (const QPoint at : {QPoint(10, 10), QPoint(50, 10), QPoint(90, 10), QPoint(93, 15), QPoint(130, 32)}) {
                    const QImage text = DrawnAsText(background, at, k);
                    ASSERT_NE(text, background) << k;
                    ASSERT_EQ(DrawnFromGlyphs(numbers, background, at, k), text)
                        << "ratio " << ratio << ", number " << k << ", pass " << pass;
                }
    }
}
// Numbers sharing a slot of the layouts replace each other there and come back
// as themselves.
TEST(MoveNumberText, NumbersSharingASlotEachDrawThemselves)
{
    CMoveNumberText numbers;
    const QImage background = Background(1.0);
    for (const int k : {5, 37, 5, 69, 37, 5})
        ASSERT_EQ(DrawnFromGlyphs(numbers, background, QPoint(20, 10), k), DrawnAsText(background, QPoint(20, 10), k)) << k;
}

// Every pixel a number changes lies in its box, whose top-left is the text's.
TEST(MoveNumberText, StaysInsideItsBox)
{
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        CMoveNumberText numbers;
        for (const int k : kNumbers) {
            QImage image((QSizeF(200, 60) * ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            const QPoint top(20, 20);
            image = DrawnFromGlyphs(numbers, image, top, k);
            const QRect box = CMoveNumberText::Box(top, k);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == qRgb(255, 255, 255))
                        continue;
                    ++inked;
                    const QPointF logical = QPointF(x, y) / ratio;
                    ASSERT_TRUE(QRectF(box).contains(logical))
                        << "ratio " << ratio << ", number " << k << ": pixel " << x << ", " << y << " outside";
                }
            EXPECT_GT(inked, 0) << k;
        }
    }
}

} // namespace
