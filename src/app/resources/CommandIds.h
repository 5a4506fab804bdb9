#pragma once

// Command identifiers: the framework's standard ones and the program's own.
// The command table (menus, tool bar, keys, prompts) refers to these names.
namespace StdCmd {
constexpr unsigned FileNew = 57600;
constexpr unsigned FileOpen = 57601;
constexpr unsigned FileClose = 57602;
constexpr unsigned FileSave = 57603;
constexpr unsigned FileSaveAs = 57604;
constexpr unsigned FilePageSetup = 57605;
constexpr unsigned FilePrintSetup = 57606;
constexpr unsigned FilePrint = 57607;
constexpr unsigned FilePrintDirect = 57608;
constexpr unsigned FilePrintPreview = 57609;
// Recent files and the application's own commands.
constexpr unsigned FileMruFirst = 57616;   // to 57631, one per recent-file slot
constexpr unsigned FileMruLast = 57631;
constexpr unsigned AppAbout = 57664;
constexpr unsigned AppExit = 57665;
}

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
