#pragma once

#include <string>
#include <string_view>

// The framework's standard texts, in UTF-8: the buttons of its prompts, its
// printing and file-dialog texts, the untitled name, its messages and file
// errors, and the prompts of the standard commands the program does not
// present (by their command ids).
namespace AfxStr {
// The save prompt's buttons and printing.
constexpr unsigned ButtonYes = 1105;          // "是(&Y)"
constexpr unsigned ButtonNo = 1106;           // "否(&N)"
constexpr unsigned ButtonCancel = 1107;       // "取消"
constexpr unsigned NoPrinter = 1111;          // no printer installed
constexpr unsigned PrinterNotFound = 1112;    // "找不到打印机 %1。"
constexpr unsigned PrintFailed = 1113;        // the page could not be printed
constexpr unsigned PrintSetupTitle = 1114;    // "打印设置"
// The file dialogs, the document's name and the framework's messages.
constexpr unsigned OpenFileTitle = 61440;     // "打开"
constexpr unsigned SaveFileTitle = 61441;     // "保存为"
constexpr unsigned AllFilesFilter = 61442;    // "所有文件 (*.*)"
constexpr unsigned Untitled = 61443;          // "无标题"
constexpr unsigned FailedToOpenDoc = 61697;   // "打开文档失败。"
constexpr unsigned FailedToSaveDoc = 61698;   // "保存文档失败。"
constexpr unsigned AskToSave = 61699;         // "将改动保存到 %1？"
constexpr unsigned FailedToCreateDoc = 61700; // "建立空文档失败。"
constexpr unsigned UnexpectedFileFormat = 61701; // "非预期的文件格式。"
constexpr unsigned Unregistered = 61707;      // "系统注册项已被移除..."
// File errors, by cause; %1 is the full path.
constexpr unsigned FileGeneric = 61712;
constexpr unsigned FileNotFound = 61713;
constexpr unsigned FileBadPath = 61714;
constexpr unsigned FileTooManyOpen = 61715;
constexpr unsigned FileAccessDenied = 61716;
constexpr unsigned FileInvalid = 61717;
constexpr unsigned FileDirectoryFull = 61718;
constexpr unsigned FileHardIO = 61719;
constexpr unsigned FileSharingViolation = 61720;
constexpr unsigned FileLockViolation = 61721;
constexpr unsigned FileDiskFull = 61728;
}

// The framework's own text of an identifier; empty when it has none.
std::string_view FindStandardText(unsigned id);

// The text of an identifier, the program's own table first, then the
// framework's; empty when neither has it.
std::string_view LoadString(unsigned id);

// The text with each "%1" replaced by the argument.
std::string FormatString(unsigned id, std::string_view arg);
