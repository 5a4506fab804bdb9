#pragma once

#include <QToolBar>
#include <QToolButton>

#include <vector>

class CCommandActions;

// A tool-bar button showing its command's action. A command without a tool
// tip shows none (Qt would fall back to the menu text), and leaving the button
// is told, so that the status bar can go back to its idle text.
class CCommandButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CCommandButton(QAction* pAction, QToolBar* pBar);

signals:
    void left();

protected:
    bool event(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void actionEvent(QActionEvent* pEvent) override;

private:
    void KeepToolTipClean();
};

struct CToolBarButton
{
    unsigned nID;
    QAction* pAction;        // the command's action, shared with its menu item
    CCommandButton* pButton;
};

// The tool bar: one button per command of the layout, with the image of the
// same rank from the tool-bar bitmap, and separators between groups.
class CToolBar : public QToolBar
{
public:
    static constexpr QSize kButtonImageSize{16, 15};

    explicit CToolBar(QWidget* pParent = nullptr);

    // Builds the buttons from the layout and bitmap nIDResource, on the
    // commands' actions (which take the buttons' images); false when the bitmap
    // is missing or does not hold an image for every button.
    bool LoadToolBar(unsigned nIDResource, CCommandActions& actions);

    // The buttons, left to right.
    const std::vector<CToolBarButton>& GetButtons() const { return m_buttons; }

private:
    std::vector<CToolBarButton> m_buttons;
};

// The bitmap's images as the tool bar shows them: the light grey background
// becomes transparent, black, dark grey and white take the palette's button
// text, shadow and highlight colours. Empty when the bitmap cannot be used.
std::vector<QPixmap> LoadToolBarImages(unsigned nIDResource, int nCount, const QPalette& palette);
