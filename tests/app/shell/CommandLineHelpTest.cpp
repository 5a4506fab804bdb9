#include "app/shell/CommandLineHelp.h"
#include "app/shell/CommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLineHelp, HelpAndVersionAreFoundBeforeTheEndOfSwitchesOnly)
{
    struct Case
    {
        QStringList args;
        InfoRequest nRequest;
    };
    const Case cases[] = {
        {{"--help"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        {{"game.krv", "--version"}, InfoRequest::Version},
        {{"--version", "--help"}, InfoRequest::Version},
        {{"--", "--help"}, InfoRequest::None},   // a file of that name
        {{"-help"}, InfoRequest::None},
        {{"/help"}, InfoRequest::None},
        {{"--HELP"}, InfoRequest::None},
        {{}, InfoRequest::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInfoRequest(c.args), c.nRequest) << c.args.join(' ').toStdString();
}

TEST(CommandLineHelp, TheUsageNamesEverySwitchTheProgramKnows)
{
    const QString strUsage = UsageText();
    for (const char* szWord : {"p", "pt", "dde", "Unregister", "Unregserver", "Embedding", "Automation"}) {
        ASSERT_TRUE(IsKnownSwitch(QLatin1String(szWord)));
        EXPECT_TRUE(strUsage.contains(QStringLiteral("-%1 | /%1").arg(QLatin1String(szWord)))) << szWord;
    }
    for (const char* szOption : {"karvo --export game", "karvo --score game"})
        EXPECT_TRUE(strUsage.contains(QLatin1String(szOption))) << szOption;
}

TEST(CommandLineHelp, TheUsageListsTheBoardsKeys)
{
    const QString strUsage = UsageText();
    for (const char* szKey : {"Left, Right", "Home, End", "Page Up, Page Down", "Ctrl+G", "Shift+arrows", "Enter", "Delete"})
        EXPECT_TRUE(strUsage.contains(QLatin1String("\n  ") + QLatin1String(szKey) + QLatin1Char(' '))) << szKey;
}

} // namespace
