#pragma once

#include <QString>
#include <QStringList>

// The two conventional questions a command line may ask instead of a start:
// "--help" and "--version", anywhere before "--".
enum class InfoRequest { None, Help, Version };

// The first of them among the arguments after the program's name.
InfoRequest FindInfoRequest(const QStringList& args);

// The usage: the forms of the manual page, each with what it does.
QString UsageText();
