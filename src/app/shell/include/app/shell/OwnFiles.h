#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files the program keeps for itself in the user's folders: desktop files and
// the like. A name is the program's own only while it is a regular file of
// the user running it; a link, a folder, a pipe or another user's file under
// that name is somebody else's and is never read, written through or removed.

enum class OwnFileState {
    Missing,   // nothing has the name
    Own,       // a regular file of this user
    Held,      // anything else has the name
};

OwnFileState StateOfOwnFile(const QString& strPath);

// The content of an own file of at most nMaxBytes, or nothing. Never blocks:
// the name is opened without following a link and without waiting for a writer.
std::optional<QByteArray> ReadOwnFile(const QString& strPath, qint64 nMaxBytes = 1 << 20);

enum class WriteResult {
    Written,
    LeftAlone,   // the name is held by something else
    Failed,
};

// Replaces or creates the file with content, through a temporary file in the
// same folder that is synced and renamed over it, so the name ends up as a
// regular file whatever happens, and an existing link is never followed.
// Missing folders are made.
WriteResult WriteOwnFile(const QString& strPath, const QByteArray& content);

// Removes the file when it is an own file (and, when given, has exactly that
// content). True when it was removed.
bool RemoveOwnFile(const QString& strPath, const std::optional<QByteArray>& expected = std::nullopt);
