#pragma once

#include <functional>
#include <string>
#include <vector>

class CArchive;
class CDocument;

// What a document knows of a view: something to tell when the document changed.
// The Qt view base implements it; tests implement it with a counter.
class CDocumentView
{
public:
    virtual ~CDocumentView() = default;
    virtual void OnUpdate(CDocumentView* pSender, long lHint) = 0;
    // Run after every New and Open, before the view is shown again.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
};

// Something that follows a document without being one of its views (it is
// not drawn, not given the initial update): told whenever the change listener is.
class CDocumentWatcher
{
public:
    virtual ~CDocumentWatcher() = default;
    virtual void OnDocumentChanged() = 0;
};

// The plain part of the framework's document: modified flag, path, title and
// the views to notify. No Qt here, so the model builds on it alone.
class CDocument
{
public:
    CDocument() = default;
    virtual ~CDocument();

    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // The lifecycle steps the document handling drives (overridden by the game).
    virtual void DeleteContents() {}
    virtual bool OnNewDocument();
    // Writes the document to a storing archive, or replaces it by a loading one's
    // data. Throws CArchiveException or CFileException when it cannot.
    virtual void Serialize(CArchive& ar);

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool bModified = true);

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath);   // also sets the title from the file name
    void ClearPathName() { m_strPathName.clear(); }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle) { m_strTitle = strTitle; }

    void AddView(CDocumentView* pView);
    void RemoveView(CDocumentView* pView);
    const std::vector<CDocumentView*>& GetViews() const { return m_views; }
    // Every view but the sender redraws; a null sender means all of them.
    void UpdateAllViews(CDocumentView* pSender = nullptr, long lHint = 0);
    // The views' initial update, after a successful New or Open.
    void SendInitialUpdate();

    // Told after every update of the views and whenever the modified flag
    // changes: what the state of commands follows. One listener; null for none.
    void SetChangeListener(std::function<void()> fnChanged) { m_fnChanged = std::move(fnChanged); }
    void AddWatcher(CDocumentWatcher* pWatcher);
    void RemoveWatcher(CDocumentWatcher* pWatcher);

private:
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle;
    std::vector<CDocumentView*> m_views;
    std::function<void()> m_fnChanged;
    std::vector<CDocumentWatcher*> m_watchers;

    void NotifyChanged() const;
};
