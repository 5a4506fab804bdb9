#include "ToolbarArt.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolbarArt, EmbeddedBitmapIsWhatTheGeneratorDraws)
{
    const QImage drawn = ToolbarArt::DrawToolBarStrip();
    EXPECT_EQ(drawn.size(), QSize(336, 15));
    EXPECT_EQ(drawn.colorTable(), ToolbarArt::StandardColours());
    EXPECT_EQ(drawn.colorCount(), 16);

    const QImage embedded(QStringLiteral(":/toolbar/128.png"));
    ASSERT_FALSE(embedded.isNull());
    EXPECT_EQ(embedded.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32))
        << "run karvo_make_toolbar again and commit the bitmap";
    // Every image keeps the light grey background at its corners.
    for (int i = 0; i < ToolbarArt::kImageCount; ++i)
        EXPECT_EQ(drawn.pixel(i * ToolbarArt::kImageWidth, 0), ToolbarArt::kBackground) << i;
}

} // namespace
