#include "app/AccessibilityBusWarmup.h"
#include "app/ConsoleUserInterface.h"
#include "app/DisplayWatch.h"
#include "app/ExchangeOptions.h"
#include "app/FontconfigWarmup.h"
#include "app/InfoOptions.h"
#include "app/KarvoApp.h"
#include "app/RasterThreadsWarmup.h"
#include "app/StartPlatform.h"
#include "app/StartupNotice.h"
#include "app/shell/PackagingData.h"
#include "framework/qtcore/PathText.h"

#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    // --help and --version answer before Qt starts: no display needed.
    if (const std::optional<int> nExit = AnswerInfoOptions(argc, argv))
        return *nExit;
    // Every argument is the program's own: Qt sees none of them, so its
    // switches (-reverse, -qwindowtitle, -style ...) change nothing. File
    // names keep every byte, UTF-8 or not.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.push_back(PathToQString(argv[i]));
    // A launcher's start-up id: Qt completes it when a window shows; the
    // starts that show none complete it themselves.
    CStartupNotice startup = CStartupNotice::FromEnvironment();
    // --score and the exports that need no drawing answer before Qt's GUI starts.
    if (const std::optional<int> nExit = AnswerExchangeOptions(args)) {
        startup.Complete();
        return *nExit;
    }
    const CStartPlatform platform = ChooseStartPlatform(args);
    const auto fnNoDisplay = [] {
        std::fprintf(stderr, "%s: %s\n", std::string(LoadString(Str::AppName)).c_str(),
                     std::string(LoadString(Str::NoDisplay)).c_str());
    };
    int nQtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    auto pWatch = std::make_unique<CDisplayWatch>(platform.bOnX, [fnNoDisplay] {
        // Qt is still waiting for the server: nothing of ours has started yet.
        fnNoDisplay();
        std::_Exit(1);
    });
    QuietPlatformFallback(platform, true);
    CFontconfigWarmup fonts;   // fontconfig's set-up, while Qt starts
    QApplication application(nQtArgc, qtArgv);
    QuietPlatformFallback(platform, false);
    pWatch.reset();
    const CFontconfigWarmup::CListing fontList = fonts.ListQtFonts();   // while the window is built
    const CAccessibilityBusWarmup bus;
    WarmRasterThreads();
    if (!HasTheDisplayItNeeds(platform)) {
        fnNoDisplay();
        return 1;
    }
    // Ties the window to its desktop entry (the Wayland app id), before any window exists.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(Packaging::kAppId));

    CConsoleUserInterface console;
    CAppEnvironment env;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        if (platform.bOffscreenOurs)
            env.pUI = &console;   // nobody would see a message box
        QuietOffscreenSizeHints();
    }
    CKarvoApp app(env);
    const int nExit = app.Run(args);
    if (!platform.bNeedsDisplay)
        startup.Complete();   // printed or exported: no window told the launcher
    return nExit;
}
