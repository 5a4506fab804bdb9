#pragma once

// The desktop files of packaging/, built into the program so that it can
// register itself. The desktop entry carries @EXEC@ and @TRYEXEC@ for the
// program's own path.
namespace Packaging {
// The desktop id, without ".desktop".
extern const char kAppId[];
extern const char kDesktopEntryTemplate[];
extern const char kMimePackage[];
extern const char kAppIcon[];
extern const char kDocumentIcon[];
}
