#include "app/JournalKeeper.h"

#include "framework/core/Archive.h"
#include "model/KarvoDoc.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kEntryBytes = 8;

} // namespace

std::vector<std::uint8_t> JournalBodyOf(const std::vector<BoardPoint>& moves, std::size_t nFirst)
{
    nFirst = std::min(nFirst, moves.size());
    std::vector<std::uint8_t> body((moves.size() - nFirst) * kEntryBytes);
    std::uint8_t* p = body.data();
    for (std::size_t i = nFirst; i < moves.size(); ++i, p += kEntryBytes) {
        EncodeLE32(static_cast<std::uint32_t>(moves[i].row), p);
        EncodeLE32(static_cast<std::uint32_t>(moves[i].col), p + 4);
    }
    return body;
}

std::optional<std::vector<BoardPoint>> RecordOfJournalBody(const std::vector<std::uint8_t>& body)
{
    if (body.size() % kEntryBytes != 0)
        return std::nullopt;
    std::vector<BoardPoint> moves(body.size() / kEntryBytes);
    const std::uint8_t* p = body.data();
    for (BoardPoint& m : moves) {
        m = {static_cast<std::int32_t>(DecodeLE32(p)), static_cast<std::int32_t>(DecodeLE32(p + 4))};
        p += kEntryBytes;
    }
    return moves;
}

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

CJournalContent CJournalKeeper::WholeContent() const
{
    return {m_doc.GetPathName(), m_doc.GetTitle(), m_doc.GetFileIdentity(), JournalBodyOf(m_doc.Moves())};
}

bool CJournalKeeper::SameFileAsJournalled() const
{
    return m_strPath == m_doc.GetPathName() && m_strTitle == m_doc.GetTitle() && m_identity == m_doc.GetFileIdentity();
}

void CJournalKeeper::OnDocumentChanged(DocChange changes)
{
    if (!Any(changes, DocChange::Record | DocChange::Modified | DocChange::PathTitle))
        return;   // the position alone: what the journal holds is the same
    if (!m_doc.IsModified()) {
        // Nothing unsaved: saved, new, or opened (loading is no change of the user's).
        m_nJournalled = m_doc.RecordRevision();
        m_bGivenUp = false;
        m_bWhole = false;
        m_writer.Remove();
        return;
    }
    const std::uint64_t nRevision = m_doc.RecordRevision();
    if (nRevision == m_nJournalled && (!m_bWhole || SameFileAsJournalled()))
        return;   // navigation, removals by hand, a load under way: the record is the same
    m_bGivenUp = false;
    const std::vector<BoardPoint>& moves = m_doc.Moves();
    // Each move since adds one entry where the record then ended, so every entry
    // before the last (revisions since) of them is as the writer has it.
    const std::uint64_t nMade = nRevision - m_nJournalled;
    const std::size_t nFirst = moves.size() - static_cast<std::size_t>(std::min<std::uint64_t>(nMade, moves.size()));
    if (m_bWhole && SameFileAsJournalled() && nFirst <= m_nEntries) {
        m_writer.Change(nFirst * kEntryBytes, JournalBodyOf(moves, nFirst));
    } else {
        // The bytes are made here, a copy of the record; saved on the writer's thread.
        m_writer.Rewrite(WholeContent());
        m_bWhole = true;
        m_strPath = m_doc.GetPathName();
        m_strTitle = m_doc.GetTitle();
        m_identity = m_doc.GetFileIdentity();
    }
    m_nEntries = moves.size();
    m_nJournalled = nRevision;
}

void CJournalKeeper::OnSavePromptAnswered(PromptAnswer answer)
{
    m_bGivenUp = answer == PromptAnswer::No;
}

void CJournalKeeper::OnClosed()
{
    m_bGivenUp = true;
    m_bWhole = false;
    m_writer.Remove();
}

void CJournalKeeper::Adopt(CJournalInstance instance)
{
    m_nJournalled = m_doc.RecordRevision();
    m_bWhole = true;
    m_strPath = m_doc.GetPathName();
    m_strTitle = m_doc.GetTitle();
    m_identity = m_doc.GetFileIdentity();
    m_nEntries = m_doc.Moves().size();
    m_writer.Adopt(std::move(instance), WholeContent());
}
