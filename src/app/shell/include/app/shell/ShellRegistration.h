#pragma once

#include <QByteArray>
#include <QString>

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
    // first one that cannot be written. True when a file was written.
    bool RegisterShellFileTypes() const;
    // Removes the files. True when one was there.
    bool UnregisterShellFileTypes() const;
    // Rebuilds the MIME and desktop databases of the data folder with the
    // system's tools, when they are installed. Without bWait the tools run on
    // their own and start-up goes on at once.
    void RefreshDatabases(bool bWait = false) const;

    const QString& DataHome() const { return m_strDataHome; }

private:
    QString m_strDataHome;
    QString m_strProgramPath;
};

// One argument of a desktop entry's Exec line: quoted when it holds a reserved
// character, with '"', '`', '$' and '\' escaped inside the quotes, and '%'
// doubled so that it is never a field code.
QString DesktopExecArgument(const QString& strArg, bool bAlwaysQuote = false);
// A desktop entry string value: backslash, newline, tab and carriage return
// escaped, and a leading space kept.
QString DesktopStringValue(const QString& strValue);
