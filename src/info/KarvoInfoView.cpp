#include "info/KarvoInfoView.h"

#include "info/InfoLines.h"
#include "model/KarvoDoc.h"

#include <QPainter>

CKarvoInfoView::CKarvoInfoView(QWidget* pParent) : CView(pParent) {}

CKarvoDoc* CKarvoInfoView::GetDocument() const
{
    return static_cast<CKarvoDoc*>(CView::GetDocument());
}

void CKarvoInfoView::OnDraw(QPainter* pDC)
{
    CKarvoDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // Black text on an opaque white text background, each line from its top-left corner.
    pDC->setPen(palette().color(QPalette::Text));
    pDC->setBackground(palette().color(QPalette::Base));
    pDC->setBackgroundMode(Qt::OpaqueMode);
    const int ascent = pDC->fontMetrics().ascent();
    for (const CInfoLine& line : ComposeInfoLines(*pDoc))
        pDC->drawText(QPoint(line.x, line.y + ascent), QString::fromStdString(line.strText));
    // A single pass shows once: what happened since the panel was last drawn.
    pDoc->PassLineShown();
}
