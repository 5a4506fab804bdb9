#pragma once

#include <QToolBar>

#include <utility>
#include <vector>

// The tool bar: one button per command of the layout, with the image of the
// same rank from the tool-bar bitmap, and separators between groups.
class CToolBar : public QToolBar
{
public:
    static constexpr QSize kButtonImageSize{16, 15};

    explicit CToolBar(QWidget* pParent = nullptr);

    // Builds the buttons from the layout and bitmap nIDResource; false when the
    // bitmap is missing or does not hold an image for every button.
    bool LoadToolBar(unsigned nIDResource);

    // The buttons' actions with their commands, left to right.
    const std::vector<std::pair<unsigned, QAction*>>& GetButtons() const { return m_buttons; }

private:
    std::vector<std::pair<unsigned, QAction*>> m_buttons;
};

// The bitmap's images as the tool bar shows them: the light grey background
// becomes transparent, black, dark grey and white take the palette's button
// text, shadow and highlight colours. Empty when the bitmap cannot be used.
std::vector<QPixmap> LoadToolBarImages(unsigned nIDResource, int nCount, const QPalette& palette);
