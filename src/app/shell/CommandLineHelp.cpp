#include "app/shell/CommandLineHelp.h"

InfoRequest FindInfoRequest(const QStringList& args)
{
    for (const QString& strArg : args) {
        if (strArg == QLatin1String("--"))
            break;   // file names from here on
        if (strArg == QLatin1String("--help"))
            return InfoRequest::Help;
        if (strArg == QLatin1String("--version"))
            return InfoRequest::Version;
    }
    return InfoRequest::None;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: karvo [game.krv]\n"
        "       karvo -p | /p game.krv\n"
        "       karvo -pt | /pt game.krv printer [driver port]\n"
        "       karvo -dde | /dde\n"
        "       karvo -Unregister | /Unregister | -Unregserver | /Unregserver\n"
        "       karvo -Embedding | /Embedding | -Automation | /Automation\n"
        "       karvo --help | --version\n"
        "\n"
        "A board for three-player Go.\n"
        "\n"
        "  game.krv             open that game record\n"
        "  -p game.krv          print the game on the default printer, then end\n"
        "  -pt game.krv printer print the game on that printer (a name ending in .pdf\n"
        "                       or .png writes that file), then end\n"
        "  -dde                 no window; wait for a request on the shell channel\n"
        "  -Unregister          remove the desktop registration and the settings\n"
        "  -Embedding           accepted for compatibility: a new game\n"
        "  --                   every argument after it is a file name\n"
        "  --help               print this and end\n"
        "  --version            print the version and end\n"
        "\n"
        "See karvo(6).\n");
}
