#include "app/StartPlatform.h"

#include "app/shell/CommandLineInfo.h"

#include <QGuiApplication>

CStartPlatform ChooseStartPlatform(const QStringList& args)
{
    CCommandLineInfo info;
    ParseCommandLine(args, info);
    CStartPlatform platform;
    platform.bNeedsDisplay = info.m_nShellCommand != CCommandLineInfo::FilePrint
                             && info.m_nShellCommand != CCommandLineInfo::FilePrintTo
                             && info.m_nShellCommand != CCommandLineInfo::FileExport
                             && info.m_nShellCommand != CCommandLineInfo::FileScore;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return platform;   // the user's or the compositor's choice
    const bool bX = !qEnvironmentVariableIsEmpty("DISPLAY");
    qputenv("QT_QPA_PLATFORM", bX ? "xcb;offscreen" : "offscreen");
    platform.bOffscreenOurs = true;
    return platform;
}

bool HasTheDisplayItNeeds(const CStartPlatform& platform)
{
    return !platform.bNeedsDisplay || !platform.bOffscreenOurs
           || QGuiApplication::platformName() != QLatin1String("offscreen");
}
