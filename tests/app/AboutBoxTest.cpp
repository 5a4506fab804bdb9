#include "app/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, TextsAndLayoutOfTheTemplate)
{
    CAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("关于 Karvo"));
    EXPECT_EQ(box.GetVersionText()->text(), QStringLiteral("Lumi式三色围棋Karvo 1.1 版"));
    EXPECT_EQ(box.GetDateText()->text(), QString(10, QLatin1Char(' ')) + QStringLiteral("2017-06-21"));
    EXPECT_EQ(box.GetVersionText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.GetOkButton()->text(), QStringLiteral("确定"));
    EXPECT_TRUE(box.GetOkButton()->isDefault());

    // Positions follow the template's dialog units.
    const QSizeF unit = box.DialogUnit();
    EXPECT_EQ(box.size(), QSize(qRound(CAboutBox::kWidthDlu * unit.width()), qRound(CAboutBox::kHeightDlu * unit.height())));
    EXPECT_EQ(box.GetIcon()->geometry(), QRect(qRound(11 * unit.width()), qRound(17 * unit.height()),
                                               qRound(20 * unit.width()), qRound(20 * unit.height())));
    EXPECT_EQ(box.GetOkButton()->geometry().topLeft(), QPoint(qRound(178 * unit.width()), qRound(7 * unit.height())));
    EXPECT_EQ(box.GetVersionText()->geometry().topLeft(), QPoint(qRound(44 * unit.width()), qRound(11 * unit.height())));
    EXPECT_EQ(box.GetDateText()->geometry().topLeft(), QPoint(qRound(44 * unit.width()), qRound(48 * unit.height())));
    // Everything stays inside the box, left of the button for the texts.
    for (QWidget* pChild : {static_cast<QWidget*>(box.GetIcon()), static_cast<QWidget*>(box.GetVersionText()),
                            static_cast<QWidget*>(box.GetDateText()), static_cast<QWidget*>(box.GetOkButton())})
        EXPECT_TRUE(box.rect().contains(pChild->geometry())) << pChild->metaObject()->className();
    EXPECT_LE(box.GetVersionText()->geometry().right(), box.GetOkButton()->geometry().left());
    // A fixed-size dialog with a close box and no minimise or maximise.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// OK, Esc and the close box each end the modal box.
TEST(AboutBox, OkEscAndTheCloseBoxEndIt)
{
    const std::pair<const char*, std::function<void(CAboutBox*)>> ways[] = {
        {"OK", [](CAboutBox* pBox) { QTest::mouseClick(pBox->GetOkButton(), Qt::LeftButton); }},
        {"Enter", [](CAboutBox* pBox) { QTest::keyClick(pBox, Qt::Key_Return); }},
        {"Esc", [](CAboutBox* pBox) { QTest::keyClick(pBox, Qt::Key_Escape); }},
        {"close box", [](CAboutBox* pBox) { pBox->close(); }},
    };
    for (const auto& [name, fnEnd] : ways) {
        SCOPED_TRACE(name);
        CAboutBox box;
        QTimer::singleShot(0, &box, [&box, fn = fnEnd] { fn(&box); });
        QTimer::singleShot(5000, &box, [&box] { box.done(-1); });   // never hang
        const int nResult = box.exec();
        EXPECT_NE(nResult, -1);
        EXPECT_FALSE(box.isVisible());
    }
}

} // namespace
