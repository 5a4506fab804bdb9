#include "app/KarvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CKarvoApp app;
    if (!app.InitInstance())
        return 1;
    return QApplication::exec();
}
