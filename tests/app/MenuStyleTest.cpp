#include "app/MenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pixels of the item's rectangle in the highlight colour.
int HighlightPixels(QMenu& menu, QAction* pAction)
{
    const QImage shot = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect rect = menu.actionGeometry(pAction);
    const QRgb highlight = menu.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += shot.pixel(x, y) == highlight;
    return n;
}

QImage ItemShot(QMenu& menu, QAction* pAction)
{
    return menu.grab(menu.actionGeometry(pAction)).toImage().convertToFormat(QImage::Format_RGB32);
}

// The current item shows as current, enabled or not; only the current one
// does, and a disabled one still looks disabled.
TEST(MenuStyle, TheCurrentItemIsHighlightedWhetherEnabledOrNot)
{
    CMenuStyle style(nullptr);
    QMenu menu;
    menu.setStyle(&style);
    QAction* pEnabled = menu.addAction(QStringLiteral("剪切(&T)"));
    QAction* pDisabled = menu.addAction(QStringLiteral("剪切(&T)"));
    QAction* pOther = menu.addAction(QStringLiteral("复制(&C)"));
    pDisabled->setEnabled(false);
    pOther->setEnabled(false);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    menu.setActiveAction(pEnabled);
    const int nEnabledBar = HighlightPixels(menu, pEnabled);
    EXPECT_GT(nEnabledBar, menu.actionGeometry(pEnabled).width() * 4);
    const QImage enabledCurrent = ItemShot(menu, pEnabled);

    menu.setActiveAction(pDisabled);
    ASSERT_EQ(menu.activeAction(), pDisabled);
    EXPECT_EQ(HighlightPixels(menu, pEnabled), 0);
    EXPECT_GE(HighlightPixels(menu, pDisabled), nEnabledBar * 9 / 10);
    EXPECT_EQ(HighlightPixels(menu, pOther), 0);
    // The same text, in another colour than an available item's.
    EXPECT_NE(ItemShot(menu, pDisabled), enabledCurrent);
}

} // namespace
