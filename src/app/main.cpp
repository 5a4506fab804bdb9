#include "app/KarvoApp.h"
#include "app/shell/PackagingData.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Ties the window to its desktop entry (the Wayland app id), before any window exists.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Packaging::kAppId));
    CKarvoApp app;
    return app.Run(QCoreApplication::arguments().mid(1));
}
