#include "framework/core/Document.h"

#include "framework/core/PathNames.h"

#include <algorithm>
#include <exception>

CDocument::~CDocument() = default;

bool CDocument::OnNewDocument()
{
    const CChangeBatch batch(*this);
    DeleteContents();
    ClearPathName();
    SetModifiedFlag(false);
    return true;
}

void CDocument::SetModifiedFlag(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    UpdateAllViews(DocChange::Modified);
}

void CDocument::Serialize(CArchive&)
{
}

void CDocument::SetPathName(const std::string& strPath)
{
    m_strPathName = strPath;
    m_strTitle = FileNameOf(strPath);
    UpdateAllViews(DocChange::PathTitle);
}

void CDocument::ClearPathName()
{
    m_fileIdentity.reset();
    if (m_strPathName.empty())
        return;
    m_strPathName.clear();
    UpdateAllViews(DocChange::PathTitle);
}

void CDocument::SetTitle(const std::string& strTitle)
{
    if (m_strTitle == strTitle)
        return;
    m_strTitle = strTitle;
    UpdateAllViews(DocChange::PathTitle);
}

void CDocument::AddObserver(CDocumentObserver* pObserver)
{
    if (pObserver && std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
        m_observers.push_back(pObserver);
}

void CDocument::RemoveObserver(CDocumentObserver* pObserver)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), pObserver), m_observers.end());
}

void CDocument::UpdateAllViews(DocChange changes)
{
    if (changes == DocChange::None)
        return;
    if (m_nBatchDepth > 0) {
        m_pending = m_pending | changes;
        return;
    }
    Dispatch(changes);
}

void CDocument::Dispatch(DocChange changes)
{
    // An observer may detach itself (or another) while being told; walk a copy
    // and skip whoever has left.
    const auto observers = m_observers;
    for (CDocumentObserver* pObserver : observers)
        if (std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
            pObserver->OnDocumentChanged(changes);
}

void CDocument::SendInitialUpdate()
{
    const CChangeBatch batch(*this);
    const auto observers = m_observers;
    for (CDocumentObserver* pObserver : observers)
        if (std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
            pObserver->OnInitialUpdate();
    UpdateAllViews(DocChange::All);
}

CDocument::CChangeBatch::CChangeBatch(CDocument& doc) : m_doc(doc), m_nUncaught(std::uncaught_exceptions())
{
    ++m_doc.m_nBatchDepth;
}

CDocument::CChangeBatch::~CChangeBatch() noexcept(false)
{
    if (--m_doc.m_nBatchDepth > 0 || m_doc.m_pending == DocChange::None)
        return;
    const DocChange changes = m_doc.m_pending;
    m_doc.m_pending = DocChange::None;
    if (std::uncaught_exceptions() <= m_nUncaught) {
        m_doc.Dispatch(changes);
        return;
    }
    // The operation failed part way, and what it had changed is still news;
    // an observer's own failure cannot leave a destructor while another unwinds.
    try {
        m_doc.Dispatch(changes);
    } catch (...) {
    }
}
