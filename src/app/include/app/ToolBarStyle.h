#pragma once

#include <QProxyStyle>

// The tool bar's style: the application's own, drawing the bar's panel in
// strips across its length. The same pixels: Fusion's lines along a main-window
// tool bar are semi-transparent, and Qt's raster engine hands a long run of
// such a line to its pool threads in pieces, which costs more in waking them
// (a millisecond on the first frame) than the line costs to draw; a strip's
// run is too short to be handed out.
class CToolBarStyle : public QProxyStyle
{
public:
    // Shorter than the runs Qt 6 hands to other threads (96 pixels).
    static constexpr int kStrip = 64;

    explicit CToolBarStyle(QObject* pParent);

    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override;
};
