// main() of the GUI test programs: the offscreen platform at scale 1, set before
// the application exists, so the tests (and their discovery) need no display.
#include "framework/PrivateFolders.h"
#include "framework/qt/PrintBackend.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    const CPrivateFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    int nResult = 0;
    {
        QApplication app(argc, argv);
        SetPrintModulePath(QStringLiteral(KARVO_PRINT_MODULE));
        nResult = RUN_ALL_TESTS();
    }
    return nResult;
}
