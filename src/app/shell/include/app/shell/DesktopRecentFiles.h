#pragma once

#include <QString>

#include <string>

// The desktop's own list of recently used files, recently-used.xbel in the
// user's data folder, which GTK and KDE programs and file choosers share.
// Written through GLib's bookmark file (Qt has GLib loaded already), so the
// file stays what those programs read and write.
struct CRecentUse
{
    QString strMimeType;   // "application/x-karvo"
    QString strAppName;    // the program's desktop id
    QString strExec;       // how the program opens a file: "'/path/karvo' %u"
};

// The usage this program records: its MIME type and desktop id, and the program's own path.
CRecentUse KarvoRecentUse();

// $XDG_DATA_HOME/recently-used.xbel (by default ~/.local/share/recently-used.xbel).
QString DesktopRecentFilesPath();

enum class RecentAddResult {
    Added,
    LeftAlone,     // the list is there but cannot be read: it is not replaced by a shorter one
    Unavailable,   // GLib is not at hand
    Failed,        // the file could not be written
};

// Records a use of the file (its bytes, need not be UTF-8) in the list at
// strListPath: added when new, its use counted and dated when listed already.
RecentAddResult AddToDesktopRecentFiles(const std::string& strFilePath, const CRecentUse& use,
                                        const QString& strListPath = DesktopRecentFilesPath());
