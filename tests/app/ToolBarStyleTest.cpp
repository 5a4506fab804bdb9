#include "app/ToolBarStyle.h"
#include "app/ToolBar.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage Rendered(QWidget& widget, qreal dRatio)
{
    QImage image(widget.size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    widget.render(&painter);
    return image;
}

} // namespace

// The bar drawn in strips is the bar the application's style draws, pixel for
// pixel: docked along the top and the side, at lengths under, at and past a
// strip's and the window's, at one and twice the density.
TEST(ToolBarStyle, DrawsTheBarAsTheApplicationsStyleDoes)
{
    const struct
    {
        Qt::ToolBarArea area;
        int nLength;
    } cases[] = {{Qt::TopToolBarArea, 40},  {Qt::TopToolBarArea, CToolBarStyle::kStrip},
                 {Qt::TopToolBarArea, 201}, {Qt::TopToolBarArea, 1283},
                 {Qt::LeftToolBarArea, 65}, {Qt::LeftToolBarArea, 700}};
    for (const auto& c : cases)
        for (const qreal dRatio : {1.0, 2.0}) {
            QMainWindow window;
            auto* pBar = new CToolBar(&window);
            for (int i = 0; i < 3; ++i)
                pBar->addAction(QStringLiteral("按钮%1").arg(i));
            window.addToolBar(c.area, pBar);
            window.setCentralWidget(new QWidget);
            const bool bAcross = c.area == Qt::TopToolBarArea;
            window.resize(bAcross ? c.nLength : 300, bAcross ? 300 : c.nLength);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            ASSERT_NE(dynamic_cast<CToolBarStyle*>(pBar->style()), nullptr);
            const QImage strips = Rendered(*pBar, dRatio);
            pBar->setStyle(QApplication::style());
            const QImage whole = Rendered(*pBar, dRatio);
            ASSERT_EQ(strips.size(), whole.size());
            EXPECT_TRUE(strips == whole) << c.area << " " << c.nLength << " at " << dRatio;
        }
}
