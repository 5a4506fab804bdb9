#pragma once

#include "framework/qt/CmdTarget.h"

#include <functional>

class CKarvoDocManager;
class CMainFrame;
class CRecentFileList;

// The last target on every command's route: the commands that belong to
// neither a view nor the frame. New, Open, Save and Save As go to the
// document handling, a recent-file slot opens its file, Print Setup asks for
// the printer, About shows the about box and Exit closes the main window,
// which asks to save first. Whether a recent-file slot is enabled is the
// menu's to say (CRecentFileMenu): a slot runs only when it lists a file.
class CAppCommands final : public CCmdTarget
{
public:
    // fnFrame: the main window, null while there is none.
    CAppCommands(CKarvoDocManager& docManager, const CRecentFileList& recentFiles,
                 std::function<CMainFrame*()> fnFrame);

    void OnAppAbout();

private:
    void OpenRecentFile(int nIndex);

    CKarvoDocManager& m_docManager;
    const CRecentFileList& m_recentFiles;
    std::function<CMainFrame*()> m_fnFrame;
};
