#include "AppTestSupport.h"

#include "app/Printing.h"
#include "view/BoardGeometry.h"
#include "view/KarvoView.h"

#include <QImage>

namespace {

using BoardImage = AppTest;

// Stones at (1, 1) black, (2, 1) white, (3, 1) black, the last move.
TEST_F(BoardImage, APngNameAsPrinterWritesTheViewAsTheScreenShowsIt)
{
    ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", 3))}));
    CKarvoView& view = *Frame()->GetBoardView();
    const QString strPng = QString::fromStdString(folder / "Position.PNG");
    ASSERT_TRUE(PrintDirectOn(view, strPng));
    EXPECT_TRUE(ui.messages.empty());

    const QImage image(strPng, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), view.size());

    const CBoardGeometry geometry(100, 30, 30);
    auto at = [&](BoardPoint p, int dx, int dy) {
        return QColor(image.pixel(geometry.LineX(p.col) + dx, geometry.LineY(p.row) + dy));
    };
    EXPECT_LT(at({1, 1}, 6, 6).value(), 90);    // black
    EXPECT_GT(at({2, 1}, 6, 6).value(), 170);   // white
    // The light-grey marker on the last move, on its black stone.
    const QColor marker = at({3, 1}, 0, 0);
    EXPECT_GT(marker.value(), 150);
    EXPECT_LT(std::abs(marker.red() - marker.blue()), 20);
    EXPECT_LT(at({3, 1}, 10, 6).value(), 90);
    // Nothing else moved: the same board drawn straight from the view.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), view.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(BoardImage, AnImageThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", 2))}));
    const std::string strMissing = folder / "no such folder/board.png";
    EXPECT_FALSE(PrintDirectOn(*Frame()->GetBoardView(), QString::fromStdString(strMissing)));
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_NE(ui.messages[0].find(strMissing), std::string::npos) << ui.messages[0];
}

TEST_F(BoardImage, PtWithAPngNameWritesItWithoutShowingTheWindow)
{
    const std::string strPng = folder / "shared.png";
    EXPECT_FALSE(Start({QStringLiteral("-pt"), QString::fromStdString(Record("g.krv", 5)), QString::fromStdString(strPng),
                        QStringLiteral("driver"), QStringLiteral("port")}));
    EXPECT_EQ(app->GetExitCode(), 0);
    EXPECT_TRUE(Frame() == nullptr || !Frame()->isVisible());
    EXPECT_FALSE(QImage(QString::fromStdString(strPng), "PNG").isNull());
}

} // namespace
