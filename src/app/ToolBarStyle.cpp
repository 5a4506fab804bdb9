#include "app/ToolBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

// A fresh instance of the application's style: a proxy owns its base.
CToolBarStyle::CToolBarStyle(QObject* pParent) : QProxyStyle(QApplication::style()->name())
{
    setParent(pParent);
}

void CToolBarStyle::drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                                const QWidget* pWidget) const
{
    if (element != CE_ToolBar || !pOption || !pPainter) {
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
        return;
    }
    // Each strip draws the whole panel under a clip of its own: the gradient
    // and the lines keep their geometry, and every pixel is drawn once.
    const QRect rect = pOption->rect;
    const bool bAcross = rect.width() >= rect.height();
    const int nLength = bAcross ? rect.width() : rect.height();
    for (int nAt = 0; nAt < nLength; nAt += kStrip) {
        const QRect strip = bAcross ? QRect(rect.left() + nAt, rect.top(), std::min(kStrip, nLength - nAt), rect.height())
                                    : QRect(rect.left(), rect.top() + nAt, rect.width(), std::min(kStrip, nLength - nAt));
        pPainter->save();
        pPainter->setClipRect(strip, Qt::IntersectClip);
        QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
        pPainter->restore();
    }
}
