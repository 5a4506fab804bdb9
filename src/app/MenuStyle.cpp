#include "app/MenuStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionMenuItem>

// A fresh instance of the application's style: a proxy owns its base.
CMenuStyle::CMenuStyle(QObject* pParent) : QProxyStyle(QApplication::style()->name())
{
    setParent(pParent);
}

int CMenuStyle::styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                          QStyleHintReturn* pReturn) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
}

void CMenuStyle::drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                             const QWidget* pWidget) const
{
    // Styles mark only an enabled current item; a disabled one the keys stopped
    // on gets the same bar, its text kept in the disabled colour.
    const auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(pOption);
    if (element == CE_MenuItem && pItem && (pItem->state & State_Selected) && !(pItem->state & State_Enabled)
        && pItem->menuItemType != QStyleOptionMenuItem::Separator) {
        pPainter->fillRect(pItem->rect, pItem->palette.brush(QPalette::Active, QPalette::Highlight));
        QStyleOptionMenuItem plain(*pItem);
        plain.state &= ~State_Selected;
        QProxyStyle::drawControl(element, &plain, pPainter, pWidget);
        return;
    }
    QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
}
