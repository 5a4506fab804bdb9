#pragma once

#include "app/shell/DesktopExec.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One file of the desktop registration, relative to the data folder.
struct CRegistrationFile
{
    QString strPath;
    QByteArray content;
};

// The file type registration: a MIME package for *.krv, a desktop entry that
// opens and prints such files, and the two icons, under the user's data folder
// ($XDG_DATA_HOME, by default ~/.local/share).
class CShellRegistration
{
public:
    static constexpr char kMimeType[] = "application/x-karvo";

    CShellRegistration(QString strDataHome, QString strProgramPath);
    // The user's data folder and this program.
    static CShellRegistration ForCurrentUser();

    std::vector<CRegistrationFile> Files() const;
    // The desktop entry among them, relative to the data folder.
    static QString DesktopFilePath();

    // Writes the files that are missing or differ, stopping silently at the
    // first one that cannot be written. A name held by anything but a regular
    // file of the user (a link, say) is left alone. True when a file was written.
    bool RegisterShellFileTypes() const;
    // Removes the files that are the user's own regular files. True when one was there.
    bool UnregisterShellFileTypes() const;
    // Removes what an earlier start wrote: the desktop entry when it is exactly
    // the one written for a program that fnProgram accepts, and the other files
    // when they are exactly this registration's. True when one was removed.
    bool RemoveEarlierCopies(const std::function<bool(const QString&)>& fnProgram) const;
    // Whether a database the desktop builds from the files is missing or older
    // than the file of ours it is built from.
    bool DatabasesOutOfDate() const;
    // Rebuilds the MIME and desktop databases of the data folder with the
    // system's tools, when they are installed. Without bWait the tools run on
    // their own and start-up goes on at once.
    void RefreshDatabases(bool bWait = false) const;

    const QString& DataHome() const { return m_strDataHome; }
    const QString& ProgramPath() const { return m_strProgramPath; }

private:
    QString m_strDataHome;
    QString m_strProgramPath;
};

// The program named by the Exec key of a desktop entry's main group, or
// nothing when it has none that reads well.
std::optional<QString> DesktopEntryProgram(const QByteArray& entry);
