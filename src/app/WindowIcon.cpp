#include "app/WindowIcon.h"

#include "app/shell/PackagingData.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QPixmap>

void LoadWindowIcon()
{
    static bool s_bLoaded = false;
    if (s_bLoaded)
        return;
    QPixmap icon;
    if (icon.loadFromData(QByteArray(Packaging::kAppIcon), "SVG")) {
        QApplication::setWindowIcon(QIcon(icon));
        s_bLoaded = true;
    }
}
