#pragma once

#include <QProxyStyle>

// The menus' style: the application's own, except that a disabled item can be
// highlighted, by the pointer or the keys, as the program's menus have always
// allowed. It then shows its prompt, and Enter on it does nothing; it is drawn
// highlighted, in the disabled text colour, so the keys' place stays visible.
class CMenuStyle : public QProxyStyle
{
public:
    explicit CMenuStyle(QObject* pParent);

    int styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                  QStyleHintReturn* pReturn) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override;
};
