#include "app/StartPlatform.h"

#include "app/DisplayWatch.h"

#include "app/shell/CommandLineInfo.h"

#include <QGuiApplication>
#include <QLoggingCategory>

CStartPlatform ChooseStartPlatform(const QStringList& args)
{
    CCommandLineInfo info;
    ParseCommandLine(args, info);
    CStartPlatform platform;
    platform.bNeedsDisplay = info.m_nShellCommand != CCommandLineInfo::FilePrint
                             && info.m_nShellCommand != CCommandLineInfo::FilePrintTo
                             && info.m_nShellCommand != CCommandLineInfo::FileExport
                             && info.m_nShellCommand != CCommandLineInfo::FileScore;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // The user's or the compositor's choice.
        platform.bOnX = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("xcb"))
                        && !qEnvironmentVariableIsEmpty("DISPLAY");
        return platform;
    }
    // Printing needs no display: one whose server never answers is passed by
    // (asked first, as Qt's own connection would wait for it without end).
    const bool bX = !qEnvironmentVariableIsEmpty("DISPLAY")
                    && (platform.bNeedsDisplay || CDisplayWatch::ServerAnswers(CDisplayWatch::kAnswerWait));
    qputenv("QT_QPA_PLATFORM", bX ? "xcb;offscreen" : "offscreen");
    platform.bOffscreenOurs = true;
    platform.bOnX = bX;
    return platform;
}

bool HasTheDisplayItNeeds(const CStartPlatform& platform)
{
    return !platform.bNeedsDisplay || !platform.bOffscreenOurs
           || QGuiApplication::platformName() != QLatin1String("offscreen");
}

void QuietPlatformFallback(const CStartPlatform& platform, bool bQuiet)
{
    if (!platform.bOffscreenOurs || !platform.bOnX)
        return;
    // Rules set here give way to the user's own (QT_LOGGING_RULES).
    QLoggingCategory::setFilterRules(bQuiet ? QStringLiteral("qt.qpa.xcb=false\nqt.qpa.plugin=false")
                                            : QString());
}

namespace {
QtMessageHandler g_pfnQtMessages = nullptr;
}

void QuietOffscreenSizeHints()
{
    g_pfnQtMessages = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& msg) {
        if (type == QtWarningMsg && msg == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        if (g_pfnQtMessages)
            g_pfnQtMessages(type, context, msg);
    });
}
