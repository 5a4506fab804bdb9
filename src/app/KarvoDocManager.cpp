#include "app/KarvoDocManager.h"

#include "framework/core/DocString.h"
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
    // The desktop's list is a courtesy: a list that cannot be written costs the user nothing here.
    AddToDesktopRecentFiles(strFullPath, KarvoRecentUse());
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
