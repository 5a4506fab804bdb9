#include "framework/PrivateFolders.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // No window is needed; keep Qt off any display that may or may not exist.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CPrivateFolders folders;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
