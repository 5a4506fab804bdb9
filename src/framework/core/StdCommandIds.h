/*
 * Compile-time numbers of the file commands; the standard text table keys its prompts by the same
 * values, so both must change together.
 */
#pragma once

// The framework's standard command identifiers.
namespace StdCmd {
constexpr unsigned FileNew = 57600;
constexpr unsigned FileOpen = 57601;
constexpr unsigned FileClose = 57602;
constexpr unsigned FileSave = 57603;
constexpr unsigned FileSaveAs = 57604;
constexpr unsigned FilePageSetup = 57605;
constexpr unsigned FilePrintSetup = 57606;
constexpr unsigned FilePrint = 57607;
// The standard text table has no entry for this one.
constexpr unsigned FilePrintDirect = 57608;
constexpr unsigned FilePrintPreview = 57609;
}
