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
constexpr unsigned FileMru1 = 57616;       // the recent files: 57616 + slot
constexpr unsigned FileMruLast = 57631;
constexpr unsigned EditCopy = 57634;
constexpr unsigned EditCut = 57635;
constexpr unsigned EditPaste = 57637;
constexpr unsigned EditUndo = 57643;
constexpr unsigned AppAbout = 57664;
constexpr unsigned AppExit = 57665;
constexpr unsigned NextPane = 57680;
constexpr unsigned PrevPane = 57681;
constexpr unsigned IndicatorCaps = 59137;
constexpr unsigned IndicatorNum = 59138;
constexpr unsigned IndicatorScroll = 59139;
constexpr unsigned ViewToolBar = 59392;    // also the tool bar's identifier
constexpr unsigned ViewStatusBar = 59393;  // also the status bar's identifier
constexpr unsigned FirstPane = 59648;      // the splitter's identifier
}

// The number of recent files the menu lists.
constexpr unsigned kRecentFileCount = 4;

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
}
