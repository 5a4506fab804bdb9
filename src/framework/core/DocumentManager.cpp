#include "framework/core/DocumentManager.h"

#include "framework/core/StandardTexts.h"
#include "framework/core/Archive.h"
#include "framework/core/Document.h"
#include "framework/core/FileException.h"
#include "framework/core/PathNames.h"
#include "framework/core/ReadFile.h"
#include "framework/core/SafeSaveFile.h"
#include "framework/core/UserInterface.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

// Both names lead to the same file (links, "..", a second mount of the folder).
bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat sa{}, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

std::string UntitledName()
{
    return std::string(LoadString(AfxStr::Untitled));
}

} // namespace

CDocumentManager::CDocumentManager(CDocument& doc, std::string strDefaultExt)
    : m_doc(doc), m_strDefaultExt(std::move(strDefaultExt))
{
}

bool CDocumentManager::OnFileNew()
{
    if (!SaveModified())
        return false;
    const CDocument::CChangeBatch batch(m_doc);   // the observers hear of a new game once
    m_doc.SetTitle(UntitledName());
    if (!m_doc.OnNewDocument()) {
        AfxMessageBox(AfxStr::FailedToCreateDoc);
        return false;
    }
    m_doc.SendInitialUpdate();
    return true;
}

OpenResult CDocumentManager::OnFileOpen()
{
    const std::optional<std::string> path = UserInterface().ChooseFileToOpen();
    if (!path || path->empty())
        return OpenResult::Cancelled;
    return OpenDocumentFile(*path);
}

OpenResult CDocumentManager::OpenDocumentFile(const std::string& strPath)
{
    const std::string full = FullPathOf(strPath);
    if (!m_doc.GetPathName().empty() && IsSameFile(m_doc.GetPathName(), full)) {
        ActivateMainWindow();
        return OpenResult::AlreadyOpen;
    }
    if (!SaveModified())
        return OpenResult::Cancelled;
    // The observers hear of an opening once, when it has succeeded or failed.
    const CDocument::CChangeBatch batch(m_doc);
    if (!OnOpenDocument(full))
        return OpenResult::Failed;
    m_doc.SetPathName(full);
    AddToRecentFileList(full);
    try {
        m_doc.SendInitialUpdate();
    } catch (const std::bad_alloc&) {
        // A record too long to replay in the memory there is: a failed open, not a crash.
        m_doc.DeleteContents();
        AfxMessageBox(AfxStr::FailedToOpenDoc);
        BecomeNewAfterFailedOpen();
        RemoveFromRecentFileList(full);
        return OpenResult::Failed;
    }
    OnFileUsed(full);
    return OpenResult::Opened;
}

OpenResult CDocumentManager::OpenRecentFile(const std::string& strPath)
{
    const OpenResult result = OpenDocumentFile(strPath);
    if (result == OpenResult::Failed)
        RemoveFromRecentFileList(strPath);
    return result;
}

bool CDocumentManager::OnOpenDocument(const std::string& strFullPath)
{
    std::optional<CReadFile> file;
    try {
        file.emplace(strFullPath);
    } catch (const CFileException& e) {
        // Nothing has been touched yet: the current game stays, unsaved moves included.
        AfxMessageBox(e.GetErrorMessage());
        return false;
    }

    m_doc.DeleteContents();
    m_doc.SetModifiedFlag(true);
    std::string strError;
    try {
        if (file->GetLength() != 0) {
            CArchive ar(*file, CArchive::load);
            m_doc.Serialize(ar);
        }
    } catch (const CArchiveException& e) {
        strError = LoadString(e.MessageId());
    } catch (const CFileException& e) {
        strError = e.GetErrorMessage();
    } catch (const std::exception&) {
        strError = LoadString(AfxStr::FailedToOpenDoc);
    }
    if (!strError.empty()) {
        m_doc.DeleteContents();
        AfxMessageBox(strError);
        BecomeNewAfterFailedOpen();
        return false;
    }
    m_doc.SetFileIdentity(file->Identity());
    m_doc.SetModifiedFlag(false);
    return true;
}

void CDocumentManager::BecomeNewAfterFailedOpen()
{
    m_doc.SetTitle(UntitledName());
    m_doc.OnNewDocument();
    // The views still show the game that is gone; have them draw the empty one.
    m_doc.UpdateAllViews();
}

bool CDocumentManager::SaveModified()
{
    if (!m_doc.IsModified())
        return true;
    const std::string name = m_doc.GetTitle().empty() ? UntitledName() : m_doc.GetTitle();
    const PromptAnswer answer = UserInterface().AskYesNoCancel(FormatString(AfxStr::AskToSave, name));
    OnSavePromptAnswered(answer);
    switch (answer) {
    case PromptAnswer::Yes:
        return DoFileSave();
    case PromptAnswer::No:
        return true;
    case PromptAnswer::Cancel:
        break;
    }
    return false;
}

bool CDocumentManager::OnFileSave()
{
    return DoFileSave();
}

bool CDocumentManager::OnFileSaveAs()
{
    return DoSave(std::string(), true);
}

bool CDocumentManager::DoFileSave()
{
    const std::string& path = m_doc.GetPathName();
    // A file that is gone or may not be written is saved under a name the user chooses.
    if (path.empty() || !IsWritableFile(path))
        return DoSave(std::string(), true);
    return DoSave(path, false);
}

bool CDocumentManager::DoSave(const std::string& strPath, bool bReplace)
{
    std::string target = strPath;
    if (target.empty()) {
        const std::optional<std::string> chosen = UserInterface().ChooseFileToSave(ProposedSaveName());
        if (!chosen || chosen->empty())
            return false;
        target = WithDefaultExtension(*chosen);
    }
    const std::string full = FullPathOf(target);
    if (!OnSaveDocument(full))
        return false;
    if (bReplace) {
        m_doc.SetPathName(full);
        AddToRecentFileList(full);
    }
    OnFileUsed(full);
    return true;
}

std::string CDocumentManager::ProposedSaveName() const
{
    if (!m_doc.GetPathName().empty())
        return m_doc.GetPathName();
    std::string name = m_doc.GetTitle().empty() ? UntitledName() : m_doc.GetTitle();
    name.erase(std::min(name.find_first_of(" #%;/\\"), name.size()));
    return name + m_strDefaultExt;
}

std::string CDocumentManager::WithDefaultExtension(const std::string& strPath) const
{
    return FileNameOf(strPath).find('.') == std::string::npos ? strPath + m_strDefaultExt : strPath;
}

bool CDocumentManager::OnSaveDocument(const std::string& strFullPath)
{
    std::string strError;
    try {
        CSafeSaveFile file(strFullPath, *m_pCalls);
        CArchive ar(file, CArchive::store);
        m_doc.Serialize(ar);
        ar.Close();
        file.Commit();
    } catch (const CFileException& e) {
        strError = e.GetErrorMessage();
    } catch (const std::exception&) {
        strError = LoadString(AfxStr::FailedToSaveDoc);
    }
    if (!strError.empty()) {
        AfxMessageBox(strError);
        return false;
    }
    m_doc.SetFileIdentity(FileIdentityOf(strFullPath));
    m_doc.SetModifiedFlag(false);
    return true;
}

void CDocumentManager::OnCloseDocument()
{
    m_doc.DeleteContents();
}
