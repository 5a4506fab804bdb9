#pragma once

#include "framework/core/FileCalls.h"
#include "framework/core/UserInterface.h"

#include <string>

class CDocument;

// How an attempt to open a file ended.
enum class OpenResult {
    Opened,        // read, and the views have had their initial update
    AlreadyOpen,   // the document's own file: nothing read, nothing changed
    Cancelled,     // the user stopped at the dialog or the save prompt, or that save failed
    Failed,        // the file could not be opened or read; the message has been shown
};

// The framework's handling of the one document of the program: New, Open, Save,
// Save As, the save prompt and closing. Everything the user sees goes through
// UserInterface(), so all of it runs without a window. The application derives
// from it to fill the hooks (recent-file list, bringing the window forward).
class CDocumentManager
{
public:
    // strDefaultExt: the save dialog's extension, with its dot (".krv").
    CDocumentManager(CDocument& doc, std::string strDefaultExt);
    virtual ~CDocumentManager() = default;
    CDocumentManager(const CDocumentManager&) = delete;
    CDocumentManager& operator=(const CDocumentManager&) = delete;

    CDocument& GetDocument() const { return m_doc; }

    // File New, and start-up without a file. False when the prompt stopped it.
    bool OnFileNew();
    // File Open: the open dialog, then OpenDocumentFile.
    OpenResult OnFileOpen();
    // Opening a named file (dialog, shell, command line).
    OpenResult OpenDocumentFile(const std::string& strPath);
    // Opening a recent-file entry: an entry that fails leaves the list.
    OpenResult OpenRecentFile(const std::string& strPath);
    bool OnFileSave();
    bool OnFileSaveAs();
    // The save prompt, when the document is modified. True to go on.
    bool SaveModified();
    // The main window closes: after SaveModified has agreed.
    void OnCloseDocument();

    // The steps below the commands; each shows its own failure message.
    bool OnOpenDocument(const std::string& strFullPath);
    bool OnSaveDocument(const std::string& strFullPath);


    // Tests replace the system calls of saving.
    void SetFileCalls(CFileCalls& calls) { m_pCalls = &calls; }

protected:
    // A file was opened or saved under a new name: top of the recent-file list.
    virtual void AddToRecentFileList(const std::string& /*strFullPath*/) {}
    // A file was opened, or saved under any name: the desktop's own list of
    // recent files follows every use, not only a new name.
    virtual void OnFileUsed(const std::string& /*strFullPath*/) {}
    // A recent-file entry could not be opened.
    virtual void RemoveFromRecentFileList(const std::string& /*strPath*/) {}
    // The file asked for is the one already open.
    virtual void ActivateMainWindow() {}
    // The user answered the save prompt (No: the changes are given up).
    virtual void OnSavePromptAnswered(PromptAnswer /*answer*/) {}
    // The name the save dialog proposes: the document's path, or its title cut
    // before the first space, #, %, ;, / or \ with the default extension.
    virtual std::string ProposedSaveName() const;

private:
    bool DoFileSave();
    // An empty path asks for one with the save dialog; bReplace makes the file
    // the document's own afterwards.
    bool DoSave(const std::string& strPath, bool bReplace);
    std::string WithDefaultExtension(const std::string& strPath) const;
    void BecomeNewAfterFailedOpen();

    CDocument& m_doc;
    std::string m_strDefaultExt;
    CFileCalls* m_pCalls = &SystemFileCalls();
};
