#pragma once

#include <QSplitter>

// The frame's two panes side by side. The left column keeps its width (the
// board's, or where the bar was dragged to) and the right one takes what
// remains after the bar; where the client area is not wider than the left
// column and the bar, the left column gets all of it, and the right pane and
// the bar are not shown.
class CPaneSplitter : public QSplitter
{
public:
    CPaneSplitter(int nLeftWidth, QWidget* pParent);

    int LeftWidth() const { return m_nLeftWidth; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void Arrange();

    int m_nLeftWidth;
};
