#include "app/JournalKeeper.h"

#include "framework/core/JournalFile.h"
#include "model/KarvoDoc.h"

#include <utility>

CJournalKeeper::CJournalKeeper(CKarvoDoc& doc, std::string strFolder, CFileCalls& calls)
    : m_doc(doc), m_strFolder(std::move(strFolder)), m_writer(m_strFolder, calls), m_nJournalled(doc.RecordRevision())
{
    m_doc.AddObserver(this);
}

CJournalKeeper::~CJournalKeeper()
{
    m_doc.RemoveObserver(this);
    if (m_bGivenUp || !m_doc.IsModified())
        m_writer.Remove();
    // The writer finishes what it was given before it goes.
}

void CJournalKeeper::OnDocumentChanged(DocChange changes)
{
    if (!Any(changes, DocChange::Record | DocChange::Modified | DocChange::PathTitle))
        return;   // the position alone: what the journal holds is the same
    if (!m_doc.IsModified()) {
        // Nothing unsaved: saved, new, or opened (loading is no change of the user's).
        m_nJournalled = m_doc.RecordRevision();
        m_bGivenUp = false;
        m_writer.Remove();
        return;
    }
    if (m_doc.RecordRevision() == m_nJournalled)
        return;   // navigation, removals by hand: the record is the same
    m_nJournalled = m_doc.RecordRevision();
    m_bGivenUp = false;
    // A copy of the record is all the move waits for; the bytes are made and
    // saved on the writer's thread.
    m_writer.Write([moves = m_doc.Moves(), path = m_doc.GetPathName(), title = m_doc.GetTitle()]() mutable {
        CKarvoDoc contents;
        contents.LoadRecord(std::move(moves));
        return JournalBytesOf(contents, path, title);
    });
}

void CJournalKeeper::OnSavePromptAnswered(PromptAnswer answer)
{
    m_bGivenUp = answer == PromptAnswer::No;
}

void CJournalKeeper::OnClosed()
{
    m_bGivenUp = true;
    m_writer.Remove();
}

void CJournalKeeper::Adopt(CJournalInstance instance)
{
    m_nJournalled = m_doc.RecordRevision();
    m_writer.Adopt(std::move(instance));
}
