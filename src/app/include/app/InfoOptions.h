#pragma once

#include <optional>

// "karvo --help" and "karvo --version": printed on standard output before
// anything of Qt is set up, so they need no display. The exit code, or
// nothing when the program is to start as usual.
std::optional<int> AnswerInfoOptions(int argc, char** argv);
