#pragma once

// The program's own command identifiers (the framework's standard ones are in
// framework/core/StdCommandIds.h).
namespace KarvoCmd {
constexpr unsigned StepBack = 32772;
constexpr unsigned StepForward = 32773;
constexpr unsigned GoToStart = 32776;
constexpr unsigned GoToEnd = 32777;
constexpr unsigned Pass = 32787;
constexpr unsigned NullMove = 32788;
constexpr unsigned NullMoves5 = 32790;
constexpr unsigned AboutPoint = 32803;
constexpr unsigned NullMoves3 = 32805;
constexpr unsigned NullToMove60 = 32806;
}
