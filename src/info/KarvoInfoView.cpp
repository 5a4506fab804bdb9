#include "info/KarvoInfoView.h"

#include "info/InfoAccessible.h"
#include "info/InfoLines.h"
#include "model/KarvoDoc.h"

#include <QAccessible>
#include <QPainter>

CKarvoInfoView::CKarvoInfoView(QWidget* pParent) : CView(pParent)
{
    InstallInfoAccessibility();
}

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
    QStringList shown;
    for (const CInfoLine& line : ComposeInfoLines(*pDoc)) {
        shown << QString::fromStdString(line.strText);
        pDC->drawText(QPoint(line.x, line.y + ascent), shown.back());
    }
    // A single pass shows once: what happened since the panel was last drawn.
    pDoc->PassLineShown();
    if (shown == m_shownLines)
        return;
    const QString strBefore = m_shownLines.join(QLatin1Char('\n'));
    m_shownLines = shown;
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, strBefore, m_shownLines.join(QLatin1Char('\n')));
        QAccessible::updateAccessibility(&event);
    }
}
