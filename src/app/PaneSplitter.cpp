#include "app/PaneSplitter.h"

#include <QResizeEvent>

#include <algorithm>

CPaneSplitter::CPaneSplitter(int nLeftWidth, QWidget* pParent)
    : QSplitter(Qt::Horizontal, pParent), m_nLeftWidth(nLeftWidth)
{
    setChildrenCollapsible(true);
    connect(this, &QSplitter::splitterMoved, this, [this](int nPos, int) { m_nLeftWidth = nPos; });
}

void CPaneSplitter::resizeEvent(QResizeEvent* pEvent)
{
    QSplitter::resizeEvent(pEvent);
    LayOut();
}

void CPaneSplitter::LayOut()
{
    if (count() != 2)
        return;
    // After a narrow spell the left pane gets its wanted width back.
    const int nRoom = std::max(0, width() - handleWidth());
    const int nLeft = std::min(m_nLeftWidth, nRoom);
    setSizes({nLeft, nRoom - nLeft});
}
