#pragma once

#include <QString>

#include <optional>

// The two levels of quoting in a desktop entry's Exec key: the string value,
// and inside it the arguments of the command line.

// One argument of a desktop entry's Exec line: quoted when it holds a reserved
// character, with '"', '`', '$' and '\' escaped inside the quotes, and '%'
// doubled so that it is never a field code.
QString DesktopExecArgument(const QString& strArg, bool bAlwaysQuote = false);
// A desktop entry string value: backslash, newline, tab and carriage return
// escaped, and a leading space kept.
QString DesktopStringValue(const QString& strValue);

// The reverse of both: the first argument (the program) of an Exec value as it
// stands in the file, or nothing when the value is not well formed.
std::optional<QString> DesktopExecProgram(const QString& strExecValue);
