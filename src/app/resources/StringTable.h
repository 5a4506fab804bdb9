#pragma once

#include <string>
#include <string_view>

// Every user-facing text, keyed by its identifier, in UTF-8. Plain data at the
// bottom of the layers, so the model, the framework and the windows all read it.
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
// The about box, the save prompt's buttons and printing.
constexpr unsigned AboutCaption = 1101;       // "关于 Karvo"
constexpr unsigned AboutVersion = 1102;       // "Lumi式三色围棋Karvo 1.1 版"
constexpr unsigned AboutDate = 1103;          // ten spaces, then "2017-06-21"
constexpr unsigned ButtonOk = 1104;           // "确定"
constexpr unsigned ButtonYes = 1105;          // "是(&Y)"
constexpr unsigned ButtonNo = 1106;           // "否(&N)"
constexpr unsigned ButtonCancel = 1107;       // "取消"
constexpr unsigned NoPrinter = 1111;          // no printer installed
constexpr unsigned PrinterNotFound = 1112;    // "找不到打印机 %1。"
constexpr unsigned PrintFailed = 1113;        // the page could not be printed
constexpr unsigned PrintSetupTitle = 1114;    // "打印设置"
constexpr unsigned AppName = 57344;           // "Karvo"
constexpr unsigned Idle = 57345;              // "就绪", the status bar's message when nothing is highlighted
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

// The text of an identifier; empty when there is none.
std::string_view LoadString(unsigned id);

// The text with each "%1" replaced by the argument.
std::string FormatString(unsigned id, std::string_view arg);
