#pragma once

#include "app/shell/RecentFileList.h"

#include <memory>

class QSettings;

// The program's persistent settings: the recent-file list and the number of
// pages print preview shows side by side. Read at start-up; the list is
// written whenever it changes, everything at the end. Other running Karvos
// share the file: each change goes onto the list as the file holds it then.
class CProfileSettings
{
public:
    static constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
    static constexpr char kApplication[] = "Karvo";

    // The user's own settings (on Linux under $XDG_CONFIG_HOME). When that name
    // is held by anything but a file (a pipe, a folder), which could block or
    // fail every read, the program runs on the defaults and writes nothing.
    CProfileSettings();
    // Settings kept in the given object, which must outlive this one.
    explicit CProfileSettings(QSettings& settings);
    ~CProfileSettings();

    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }
    int m_nNumPreviewPages = 0;   // 0: print preview decides

    void LoadStdProfileSettings();
    // Writes the list back, and the page count when it is not 0. Does nothing
    // after RemoveProfile. False when the settings could not be written.
    bool SaveStdProfileSettings();
    // Removes every setting and the settings file itself; nothing is written
    // back afterwards.
    void RemoveProfile();

    QString FileName() const;
    // False when the settings are the defaults only and are never written.
    bool IsStored() const { return m_pSettings != nullptr; }

    // The user's settings file: $XDG_CONFIG_HOME/<organization>/<application>.conf.
    static QString UserFileName();

private:
    void WriteRecentFiles(const CRecentFileChange* pChange);

    std::unique_ptr<QSettings> m_pOwnSettings;
    QSettings* m_pSettings;   // null: defaults only
    QString m_strFileName;
    CRecentFileList m_recentFiles{kRecentFileCount};
    bool m_bRemoved = false;
};
