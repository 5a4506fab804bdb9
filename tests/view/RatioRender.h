#pragma once

#include "view/KarvoView.h"

#include <QImage>
#include <QPainter>

#include <cmath>

// The board view painted onto an image of a given device pixel ratio, as a screen of
// that density, a printer or an exported image would get it, and where logical
// pixels land on it.
inline QImage RenderAtRatio(CKarvoView& view, qreal ratio)
{
    QImage page(view.size() * ratio, QImage::Format_RGB32);
    page.setDevicePixelRatio(ratio);
    page.fill(Qt::green);   // anything the view leaves unpainted shows
    QPainter painter(&page);
    view.OnDraw(&painter);
    painter.end();
    return page;
}

inline QPoint DevicePixel(QPoint logical, qreal ratio)
{
    return {static_cast<int>(std::floor(logical.x() * ratio)), static_cast<int>(std::floor(logical.y() * ratio))};
}

inline bool IsNumberRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

inline int RedPixelsIn(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsNumberRed(image.pixel(x, y));
    return n;
}
