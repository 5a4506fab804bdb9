#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A request from the desktop shell or from a second start of the program:
//   [open("file")]   [print("file")]   [printto("file","printer","driver","port")]
// Arguments are in double quotes; inside them \" stands for a quote, \\ for a
// backslash, \n for a line break and \xHH (two hex digits) for another control
// character but NUL, or for a byte 80..FF of a file name that is not UTF-8
// (held in the strings as PathToQString holds it); no other backslash or
// control character is allowed.
// Blanks may stand between the parts. The file must be an absolute path.
struct CShellCommand
{
    enum Kind { Open, Print, PrintTo };

    Kind nKind = Open;
    QString strFile;
    QString strPrinter;
    QString strDriver;
    QString strPort;

    bool operator==(const CShellCommand&) const = default;
};

// The command, or nothing when the text is not exactly one well-formed command.
std::optional<CShellCommand> ParseShellCommand(QStringView text);
// The text that ParseShellCommand reads back as cmd.
QString FormatShellCommand(const CShellCommand& cmd);
