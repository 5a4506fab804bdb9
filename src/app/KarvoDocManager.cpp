#include "app/KarvoDocManager.h"

#include "framework/core/DocString.h"
#include "exchange/GameFiles.h"
#include "framework/core/PathNames.h"
#include "framework/core/StandardTexts.h"
#include "model/KarvoDoc.h"
#include "app/shell/DesktopRecentFiles.h"
#include "app/shell/RecentFileList.h"
#include "framework/qtcore/PathText.h"

#include <QString>

#include <utility>

namespace {

// The document string's fifth field, ".krv".
std::string DefaultExtension()
{
    return std::string(GetDocString(DocField::FilterExt));
}

} // namespace

CKarvoDocManager::CKarvoDocManager(CDocument& doc, CRecentFileList& recentFiles,
                                   std::function<void()> fnListChanged, std::function<void()> fnActivate)
    : CDocumentManager(doc, DefaultExtension())
    , m_recentFiles(recentFiles)
    , m_fnListChanged(std::move(fnListChanged))
    , m_fnActivate(std::move(fnActivate))
{
}

void CKarvoDocManager::AddToRecentFileList(const std::string& strFullPath)
{
    m_recentFiles.Add(PathToQString(strFullPath));
    if (m_fnListChanged)
        m_fnListChanged();
}

void CKarvoDocManager::RemoveFromRecentFileList(const std::string& strPath)
{
    if (m_recentFiles.Remove(PathToQString(strPath)) && m_fnListChanged)
        m_fnListChanged();
}

void CKarvoDocManager::OnFileUsed(const std::string& strFullPath)
{
    if (m_bHoldDesktopList) {
        m_heldDesktopFiles.push_back(strFullPath);
        return;
    }
    // The desktop's list is a courtesy: a list that cannot be written costs the user nothing here.
    AddToDesktopRecentFiles(strFullPath, KarvoRecentUse());
}

void CKarvoDocManager::ReleaseDesktopList()
{
    m_bHoldDesktopList = false;
    for (const std::string& strFullPath : std::exchange(m_heldDesktopFiles, {}))
        OnFileUsed(strFullPath);
}

void CKarvoDocManager::ActivateMainWindow()
{
    if (m_fnActivate)
        m_fnActivate();
}

void CKarvoDocManager::OnSavePromptAnswered(PromptAnswer answer)
{
    if (m_fnAnswered)
        m_fnAnswered(answer);
}

OpenResult CKarvoDocManager::OpenGameFile(const std::string& strPath)
{
    if (GameFormatOf(strPath) != GameFormat::Sgf)
        return OpenDocumentFile(strPath);
    // Read first: a file that does not fit is refused without asking to save.
    std::vector<BoardPoint> moves;
    std::string strError;
    if (!ReadGameFile(strPath, moves, strError)) {
        AfxMessageBox(strError);   // the current game stays
        return OpenResult::Failed;
    }
    if (!SaveModified())
        return OpenResult::Cancelled;
    auto& doc = static_cast<CKarvoDoc&>(GetDocument());
    if (!doc.OnNewDocument()) {
        AfxMessageBox(AfxStr::FailedToCreateDoc);
        return OpenResult::Failed;
    }
    // Not the document's file: Save must not write a record over the SGF.
    const std::string strName = FileNameOf(strPath);
    doc.SetTitle(strName);
    doc.LoadRecord(std::move(moves));
    doc.SetModifiedFlag(true);
    m_strSgfTitle = strName;
    std::string strStem = strPath.substr(0, strPath.size() - 4);
    m_strSgfProposal = strStem + std::string(GetDocString(DocField::FilterExt));
    doc.SendInitialUpdate();
    return OpenResult::Opened;
}

OpenResult CKarvoDocManager::OnFileOpenGame()
{
    const std::optional<std::string> path = UserInterface().ChooseFileToOpen();
    if (!path || path->empty())
        return OpenResult::Cancelled;
    return OpenGameFile(*path);
}

std::string CKarvoDocManager::ProposedSaveName() const
{
    const CDocument& doc = GetDocument();
    if (doc.GetPathName().empty() && !m_strSgfTitle.empty() && doc.GetTitle() == m_strSgfTitle)
        return m_strSgfProposal;
    return CDocumentManager::ProposedSaveName();
}
