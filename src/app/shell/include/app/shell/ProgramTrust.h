#pragma once

#include <QString>

#include <sys/types.h>

// Whether the program at strPath is one that only nUid (or root) could have
// put there: its real path is a regular file, and it and every folder above it
// are owned by nUid or root and writable by nobody else. A path that does not
// exist, or runs through a folder such as /tmp where anyone may create names,
// could be made to run someone else's program, so it is not to be registered.
bool IsTrustedProgramPath(const QString& strPath, uid_t nUid);
