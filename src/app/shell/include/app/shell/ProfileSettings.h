#pragma once

#include "app/shell/RecentFileList.h"

#include <memory>

class QSettings;

// The program's persistent settings: the recent-file list and the number of
// pages print preview shows side by side. Read at start-up, written at exit.
class CProfileSettings
{
public:
    static constexpr char kOrganization[] = "Local AppWizard-Generated Applications";
    static constexpr char kApplication[] = "Karvo";

    // The user's own settings (on Linux under $XDG_CONFIG_HOME).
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

private:
    std::unique_ptr<QSettings> m_pOwnSettings;
    QSettings& m_settings;
    CRecentFileList m_recentFiles{kRecentFileCount};
    bool m_bRemoved = false;
};
