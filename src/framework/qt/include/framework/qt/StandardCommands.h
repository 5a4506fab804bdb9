#pragma once

// The framework's standard command identifiers, and those of its bars and panes.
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
