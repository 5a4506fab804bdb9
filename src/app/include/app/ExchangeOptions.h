#pragma once

#include <QStringList>

#include <optional>

// "karvo --score GAME" and "karvo --export GAME OUT" to a record, an SGF or a
// text diagram: done before anything of Qt's GUI is set up, so they need no
// display. Failures go to the error stream, naming the file and the reason.
// The exit code, or nothing when the program is to start as usual (an export
// to a picture is drawn by the board view).
std::optional<int> AnswerExchangeOptions(const QStringList& args);
