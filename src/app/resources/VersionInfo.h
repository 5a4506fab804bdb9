#pragma once

// The program's version block (language Chinese (PRC) 0804, code page 04B0).
// Used where the platform has a place for it: the application version, the
// desktop entry, the metainfo.
namespace VersionInfo {
constexpr unsigned kFileVersion[4] = {1, 0, 0, 1};
constexpr unsigned kProductVersion[4] = {1, 0, 0, 1};
constexpr const char kVersionString[] = "1.0.0.1";   // the numeric version, dotted
constexpr unsigned kFileFlagsMask = 0x3F;
constexpr unsigned kFileFlags = 0;
constexpr unsigned kFileOS = 4;                      // 32-bit Windows
constexpr unsigned kFileType = 1;                    // application
constexpr unsigned kFileSubtype = 0;
constexpr unsigned kLanguage = 0x0804;
constexpr unsigned kCodePage = 0x04B0;

constexpr const char kComments[] = "";
constexpr const char kCompanyName[] = "";
constexpr const char kFileDescription[] = "Karvo Microsoft 基础类应用程序";
constexpr const char kFileVersionText[] = "1, 0, 0, 1";
constexpr const char kInternalName[] = "Karvo";
constexpr const char kLegalTrademarks[] = "";
constexpr const char kOriginalFilename[] = "Karvo.EXE";
constexpr const char kPrivateBuild[] = "";
constexpr const char kProductName[] = "Karvo 应用程序";
constexpr const char kProductVersionText[] = "1, 0, 0, 1";
constexpr const char kSpecialBuild[] = "";
}
