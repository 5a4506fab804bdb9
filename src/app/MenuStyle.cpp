#include "app/MenuStyle.h"

#include <QApplication>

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
