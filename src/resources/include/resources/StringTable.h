#pragma once

#include <string_view>

// The program's own texts, keyed by their identifiers, in UTF-8: the document
// string, the board's messages, the panel's lines and the about box. The
// commands' prompts and tool tips are in the command table, one row each. The framework keeps its standard texts
// itself (framework/core/StandardTexts.h), which is also where any text is
// looked up by identifier.
namespace Str {
constexpr unsigned DocString = 128;           // the document template's seven fields, '\n' apart
constexpr unsigned MsgOccupied = 1001;        // "禁手!"
constexpr unsigned MsgInvalidPoint = 1002;    // "无效点!"
constexpr unsigned MsgValidPoint = 1003;      // "有效点!"
constexpr unsigned InfoRound = 1011;          // "第 %1 回"
constexpr unsigned InfoMove = 1012;           // "第 %1 手"
constexpr unsigned InfoPassed = 1013;         // "%1.pass"
constexpr unsigned InfoComing = 1014;         // "%1.……"
constexpr unsigned InfoPassTotal = 1015;      // "共计虚着pass %1手"
// The about box.
constexpr unsigned AboutCaption = 1101;       // "关于 Karvo"
constexpr unsigned AboutVersion = 1102;       // "Lumi式三色围棋Karvo 1.1 版"
constexpr unsigned AboutDate = 1103;          // ten spaces, then "2017-06-21"
constexpr unsigned ButtonOk = 1104;           // "确定"
// Starts that cannot go on.
constexpr unsigned NoDisplay = 1121;          // no screen to show the window on
constexpr unsigned NoFileToPrint = 1122;      // "-p" or "-pt" without a game
// Crash recovery and going to a move.
constexpr unsigned RecoverGame = 1131;        // the question offering a journal's game back
constexpr unsigned GoToMoveCaption = 1132;    // the caption of the box asking for a move number
constexpr unsigned GoToMoveLabel = 1133;      // its question, %1 the record's length
// What a screen reader is told of the board, its points and the panel.
constexpr unsigned AccBoardName = 1141;       // "棋盘"
constexpr unsigned AccBoardDescription = 1142; // %1 the move line, %2 the last move, %3 the next move
constexpr unsigned AccBoardStart = 1143;      // %1 the move line, %2 the next move: no move yet
constexpr unsigned AccPointName = 1144;       // %1 x, %2 y (the panel's coordinates), %3 what stands there
constexpr unsigned AccPointEmpty = 1145;      // "空"
constexpr unsigned AccPanelName = 1146;       // "对局信息"
constexpr unsigned AccBlankButton = 1147;     // a tool-bar button whose picture is empty
// Strings of an earlier command set that no command of the program has: nothing
// shows them ("/n" in some is as it was written, not a line break).
constexpr unsigned OldStepBack = 32771;
constexpr unsigned OldNull1 = 32780;
constexpr unsigned OldNull2 = 32781;
constexpr unsigned OldNull5 = 32782;
constexpr unsigned OldNull10 = 32783;
constexpr unsigned OldRemoveString = 32785;
constexpr unsigned OldNullToStart = 32789;
constexpr unsigned OldNullTo60 = 32791;
constexpr unsigned OldCaptureStone = 32792;
constexpr unsigned OldCaptureString = 32793;
constexpr unsigned OldPassOrTenuki = 32794;
constexpr unsigned OldHumanVsHumanMode = 32795;
constexpr unsigned OldHumanVsComputerMode = 32797;
constexpr unsigned OldComputerVsHumanMode = 32800;
constexpr unsigned OldPassOne = 32802;
constexpr unsigned AppName = 57344;           // "Karvo"
constexpr unsigned Idle = 57345;              // "就绪", the status bar's message when nothing is highlighted
}

// The program's own text of an identifier; empty when it has none.
std::string_view FindProgramString(unsigned id);
