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
        "       karvo --export game out.sgf|out.txt|out.png|out.pdf|out.krv\n"
        "       karvo --score game\n"
        "       karvo --help | --version\n"
        "\n"
        "A board for three-player Go.\n"
        "\n"
        "  game.krv             open that game record\n"
        "  game.sgf             open an SGF as an unsaved game\n"
        "  -p game.krv          print the game on the default printer, then end\n"
        "  -pt game.krv printer print the game on that printer (a name ending in .pdf\n"
        "                       or .png writes that file), then end\n"
        "  -dde                 no window; wait for a request on the shell channel\n"
        "  -Unregister          remove the desktop registration and the settings\n"
        "  -Embedding           accepted for compatibility: a new game\n"
        "  --export game out    write the game (a .krv, or an .sgf) as out, in the format\n"
        "                       its extension names: .sgf, .txt (a text diagram), .png,\n"
        "                       .pdf or .krv; needs no display\n"
        "  --score game         print the area count of the game's final position: for\n"
        "                       黑, 白 and 花 the total, the stones and the area, then\n"
        "                       the neutral points (单官)\n"
        "  --                   every argument after it is a file name\n"
        "  --help               print this and end\n"
        "  --version            print the version and end\n"
        "\n"
        "Keys with the board active, beside those of the menus:\n"
        "  Left, Right          step back, step forward\n"
        "  Home, End            go to the start, to the end of the record\n"
        "  Page Up, Page Down   ten moves back, forward\n"
        "  Ctrl+G               go to a move by its number\n"
        "  Shift+arrows         show the board's cursor (at the centre at first), move it\n"
        "  Enter                place the next stone at the cursor, as a left click there\n"
        "  Delete               remove the string at the cursor, as a right click there\n"
        "  C                    show the area count of the position on the board, or\n"
        "                       take it away\n"
        "\n"
        "See karvo(6).\n");
}
