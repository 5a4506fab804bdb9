#pragma once

#include "framework/core/FileIdentity.h"

#include <optional>
#include <string>
#include <vector>

class CArchive;
class CDocument;

// What changed in a document, as a set: a listener tells the kinds apart where
// it needs to (the views redraw for the position and the record, the command
// states follow those and the modified flag, the journal the record and the flag).
enum class DocChange : unsigned
{
    None = 0,
    Position = 1U << 0,    // what the board shows: its cells, counters, last move
    Record = 1U << 1,      // the entries of the record
    Modified = 1U << 2,    // the modified flag
    PathTitle = 1U << 3,   // the path name or the title
    All = Position | Record | Modified | PathTitle,
};

constexpr DocChange operator|(DocChange a, DocChange b)
{
    return static_cast<DocChange>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// True when changes holds any kind of kinds.
constexpr bool Any(DocChange changes, DocChange kinds)
{
    return (static_cast<unsigned>(changes) & static_cast<unsigned>(kinds)) != 0;
}

// The one way to hear of a document's changes: its views, the frame's command
// states and the journal all observe it.
class CDocumentObserver
{
public:
    virtual ~CDocumentObserver() = default;
    // Told once per operation that changed something, after the change.
    virtual void OnDocumentChanged(DocChange changes) = 0;
    // After every successful New and Open, before the observers are told that
    // everything changed. The board view plays the record to its end here.
    virtual void OnInitialUpdate() {}
};

// The plain part of the framework's document: modified flag, path, title and
// its observers. No Qt here, so the model builds on it alone.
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
    void SetModifiedFlag(bool bModified = true);   // tells Modified when the flag changes

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& strPath);   // also sets the title from the file name
    void ClearPathName();
    // The file as it was last opened or saved; none for a game without one.
    const std::optional<CFileIdentity>& GetFileIdentity() const { return m_fileIdentity; }
    void SetFileIdentity(std::optional<CFileIdentity> identity) { m_fileIdentity = identity; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle);

    void AddObserver(CDocumentObserver* pObserver);
    void RemoveObserver(CDocumentObserver* pObserver);
    const std::vector<CDocumentObserver*>& GetObservers() const { return m_observers; }

    // Tells every observer of changes; inside a CChangeBatch they are gathered
    // and told once when the outermost batch ends. Every operation that changes
    // what an observer follows calls it itself.
    void UpdateAllViews(DocChange changes = DocChange::Position);
    // The observers' initial update, after a successful New or Open, then one
    // notice that everything changed.
    void SendInitialUpdate();

    // Gathers the notices of one operation (which may run others) into one.
    class CChangeBatch
    {
    public:
        explicit CChangeBatch(CDocument& doc);
        ~CChangeBatch() noexcept(false);
        CChangeBatch(const CChangeBatch&) = delete;
        CChangeBatch& operator=(const CChangeBatch&) = delete;

    private:
        CDocument& m_doc;
        int m_nUncaught;
    };

private:
    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle;
    std::optional<CFileIdentity> m_fileIdentity;
    std::vector<CDocumentObserver*> m_observers;
    int m_nBatchDepth = 0;
    DocChange m_pending = DocChange::None;

    void Dispatch(DocChange changes);
};
