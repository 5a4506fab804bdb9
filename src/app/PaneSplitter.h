#pragma once

#include <QSplitter>

// Two side-by-side panes, the left one with a wanted width. The right pane takes
// whatever the left one and the bar leave; a client area too narrow for both
// gives the left pane all of it. Dragging the bar changes the wanted width for
// as long as the window lives.
class CPaneSplitter : public QSplitter
{
public:
    CPaneSplitter(int nLeftWidth, QWidget* pParent = nullptr);

    int GetLeftWidth() const { return m_nLeftWidth; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void LayOut();

    int m_nLeftWidth;
};
