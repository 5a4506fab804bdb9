// The move numbers written straight into the window's pixels are those of
// drawing their text, digit for digit, also where a clip cuts them.
#include "view/NumbersOnWidget.h"

#include <gtest/gtest.h>

namespace {

TEST(DigitGlyphs, EveryNumberOnTheScreenIsItsText)
{
    ExpectNumbersOnWidgetAsText();
}

// On pictures of both densities, under a clip through the digits.
TEST(DigitGlyphs, AClippedNumberIsItsClippedText)
{
    for (const qreal ratio : {1.0, 2.0}) {
        QImage background((QSizeF(120, 40) * ratio).toSize(), QImage::Format_RGB32);
        background.setDevicePixelRatio(ratio);
        background.fill(QColor(220, 180, 110));
        {
            QPainter painter(&background);
            painter.drawImage(QPoint(12, 5), LoadBitmap(Res::BmpBlack, ratio));
            painter.drawImage(QPoint(42, 5), LoadBitmap(Res::BmpThird, ratio));
        }
        CMoveNumberText numbers;
        int nStraight = 0;
        for (const int k : {7, 361, 4711, 9090, 1234567})
            for (const QRect clip : {QRect(14, 8, 9, 30), QRect(0, 20, 120, 5), QRect(30, 0, 30, 40)}) {
                QImage board = background;
                QImage text = background;
                {
                    QPainter painter(&board);
                    painter.setClipRect(clip);
                    const int ascent = numbers.Begin(painter);
                    numbers.Draw(painter, QPoint(12, 15 + ascent), k);
                    nStraight = numbers.Digits().StraightGlyphs(*CRasterTarget::Of(painter));
                }
                {
                    QPainter painter(&text);
                    painter.setClipRect(clip);
                    painter.setPen(QColor(255, 0, 0));
                    painter.setFont(CMoveNumberText::Font());
                    painter.drawText(QPoint(12, 15 + painter.fontMetrics().ascent()), QString::number(k));
                }
                ASSERT_EQ(board, text) << "ratio " << ratio << ", number " << k << ", clip " << clip.x() << "," << clip.y();
            }
        EXPECT_GT(nStraight, 0) << "ratio " << ratio;
    }
}

} // namespace
