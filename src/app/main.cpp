#include "app/KarvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CKarvoApp app;
    return app.Run(QCoreApplication::arguments().mid(1));
}
