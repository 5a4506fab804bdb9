#include "app/PaneSplitter.h"

CPaneSplitter::CPaneSplitter(int nLeftWidth, QWidget* pParent)
    : QSplitter(Qt::Horizontal, pParent)
    , m_nLeftWidth(nLeftWidth)
{
    // A dragged bar sets the left column's width for every later layout.
    connect(this, &QSplitter::splitterMoved, this, [this](int nPos, int nIndex) {
        if (nIndex == 1)
            m_nLeftWidth = nPos;
    });
}

void CPaneSplitter::resizeEvent(QResizeEvent* pEvent)
{
    QSplitter::resizeEvent(pEvent);
    Arrange();
}

void CPaneSplitter::Arrange()
{
    if (count() < 2)
        return;
    QWidget* pRight = widget(1);
    const bool bRoom = width() > m_nLeftWidth + handleWidth();
    if (!bRoom) {
        // Hidden, it takes its bar along and leaves the whole width to the left.
        if (pRight->isVisibleTo(this)) {
            pRight->hide();
            refresh();   // now, not at the next layout pass
        }
        return;
    }
    if (!pRight->isVisibleTo(this)) {
        pRight->show();
        refresh();
    }
    setSizes({m_nLeftWidth, width() - m_nLeftWidth - handleWidth()});
}
