#pragma once

#include "framework/core/DocumentManager.h"

#include <functional>
#include <string>
#include <vector>

class CRecentFileList;

// The document handling of the program: every file opened or saved under a
// new name goes to the top of the recent-file list, a recent entry that fails
// leaves it, every file opened or saved goes to the desktop's list of recent
// files, and asking for the file already open brings the window forward.
class CKarvoDocManager final : public CDocumentManager
{
public:
    // fnListChanged runs after each change of the list (the menu follows it);
    // fnActivate brings the main window forward.
    CKarvoDocManager(CDocument& doc, CRecentFileList& recentFiles,
                     std::function<void()> fnListChanged, std::function<void()> fnActivate);

    // Opening a named file (command line, drop, shell channel): an SGF opens as
    // an unsaved game titled after its file, whose Save asks for a record's
    // name (the SGF's with ".krv"); any other file as OpenDocumentFile does.
    OpenResult OpenGameFile(const std::string& strPath);
    // File Open: the open dialog (its filters as they are), then OpenGameFile,
    // so an SGF chosen among all files is read as one.
    OpenResult OnFileOpenGame();

    // Told each answer to the save prompt (the journal forgets a game given up).
    void SetPromptListener(std::function<void(PromptAnswer)> fnAnswered) { m_fnAnswered = std::move(fnAnswered); }

    // While held, the files used wait to join the desktop's list (rewriting its
    // file costs start-up about a millisecond); ReleaseDesktopList adds them, in order.
    void HoldDesktopList() { m_bHoldDesktopList = true; }
    void ReleaseDesktopList();

protected:
    void AddToRecentFileList(const std::string& strFullPath) override;
    void RemoveFromRecentFileList(const std::string& strPath) override;
    void OnFileUsed(const std::string& strFullPath) override;
    void ActivateMainWindow() override;
    void OnSavePromptAnswered(PromptAnswer answer) override;
    std::string ProposedSaveName() const override;

private:
    CRecentFileList& m_recentFiles;
    std::function<void()> m_fnListChanged;
    std::function<void()> m_fnActivate;
    std::function<void(PromptAnswer)> m_fnAnswered;
    // The record's name proposed for the game an SGF gave, while it is untitled under that SGF's name.
    std::string m_strSgfTitle;
    std::string m_strSgfProposal;
    bool m_bHoldDesktopList = false;
    std::vector<std::string> m_heldDesktopFiles;
};
