#include "app/InfoOptions.h"
#include "app/KarvoApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const std::optional<int> nExit = AnswerInfoOptions(argc, argv))
        return *nExit;
    QApplication application(argc, argv);
    CKarvoApp app;
    return app.Run(QCoreApplication::arguments().mid(1));
}
