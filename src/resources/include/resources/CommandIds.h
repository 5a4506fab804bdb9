#pragma once

// The program's own command identifiers; the framework's standard ones are in
// framework/qt/StandardCommands.h. The command table (menus, tool bar, keys,
// prompts) refers to these names.
namespace KarvoCmd {
constexpr unsigned StepBack = 32772;
constexpr unsigned StepForward = 32773;
constexpr unsigned GoToStart = 32776;
constexpr unsigned GoToEnd = 32777;
constexpr unsigned DeleteStone = 32784;    // tool bar only; nobody handles it
constexpr unsigned Blank = 32786;          // the two empty buttons; nobody handles it
constexpr unsigned Pass = 32787;
constexpr unsigned NullMove = 32788;
constexpr unsigned NullMoves5 = 32790;
constexpr unsigned HumanVsHuman = 32796;   // the play modes: nobody handles them
constexpr unsigned HumanVsComputer = 32799;
constexpr unsigned ComputerVsHuman = 32801;
constexpr unsigned AboutPoint = 32803;
constexpr unsigned RemoveStone = 32804;    // nobody handles it
constexpr unsigned NullMoves3 = 32805;
constexpr unsigned NullToMove60 = 32806;
// Ctrl+G on the board: routed like the others, but no menu item, button, key
// of the accelerator table or text names it.
constexpr unsigned GoToMove = 32900;
}
