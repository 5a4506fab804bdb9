#include "framework/core/Document.h"

#include "framework/core/PathNames.h"

#include <algorithm>

CDocument::~CDocument() = default;

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetModifiedFlag(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    NotifyChanged();
}

void CDocument::NotifyChanged() const
{
    if (m_fnChanged)
        m_fnChanged();
    const auto watchers = m_watchers;
    for (CDocumentWatcher* pWatcher : watchers)
        pWatcher->OnDocumentChanged();
}

void CDocument::AddWatcher(CDocumentWatcher* pWatcher)
{
    if (pWatcher && std::find(m_watchers.begin(), m_watchers.end(), pWatcher) == m_watchers.end())
        m_watchers.push_back(pWatcher);
}

void CDocument::RemoveWatcher(CDocumentWatcher* pWatcher)
{
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), pWatcher), m_watchers.end());
}

void CDocument::Serialize(CArchive&)
{
}

void CDocument::SetPathName(const std::string& strPath)
{
    m_strPathName = strPath;
    m_strTitle = FileNameOf(strPath);
}

void CDocument::AddView(CDocumentView* pView)
{
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CDocument::RemoveView(CDocumentView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CDocument::UpdateAllViews(CDocumentView* pSender, long lHint)
{
    // A view may detach itself while being told; walk a copy.
    const auto views = m_views;
    for (CDocumentView* pView : views)
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint);
    NotifyChanged();
}

void CDocument::SendInitialUpdate()
{
    const auto views = m_views;
    for (CDocumentView* pView : views)
        pView->OnInitialUpdate();
    NotifyChanged();
}
