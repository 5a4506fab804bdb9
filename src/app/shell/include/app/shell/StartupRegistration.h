#pragma once

#include "app/shell/ShellRegistration.h"

#include <QString>
#include <QStringList>

// What a start does about the user's desktop registration.
enum class RegistrationOutcome {
    Written,         // a file of the user's registration was written
    UpToDate,        // the user's registration was already as it should be
    LeftToInstall,   // Karvo is installed system-wide: nothing is kept per user
    Untrusted,       // others could replace the program at that path: nothing is written
};

// The system's data folders: $XDG_DATA_DIRS, or its default.
QStringList SystemDataFolders();

// The real paths the program that the first system desktop entry of Karvo
// among dataFolders runs may have: its full path, or for a bare name the one
// found on PATH and the one in the games folder of that data folder's prefix
// (installed there whatever the PATH). Empty when there is none.
QStringList InstalledPrograms(const QStringList& dataFolders);

// At every start: when the program is the one installed in dataFolders, writes
// nothing and removes a per-user copy an earlier start wrote for it (or for a
// program that is gone); otherwise, when its path can be trusted, writes the
// per-user files for its real path. The databases are rebuilt when a file
// changed or one of them is missing or out of date.
RegistrationOutcome UpdateUserRegistration(const CShellRegistration& registration,
                                           const QStringList& dataFolders = SystemDataFolders(),
                                           bool bWaitForTools = false);
