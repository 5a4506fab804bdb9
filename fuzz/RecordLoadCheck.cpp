#include "RecordLoadCheck.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"
#include "model/KarvoDoc.h"

namespace {

bool Load(CKarvoDoc& doc, const void* pData, std::size_t nSize)
{
    doc.DeleteContents();
    if (nSize == 0)
        return true;
    CMemoryStream stream(pData, nSize);
    CArchive ar(stream, CArchive::load);
    try {
        doc.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

std::string CheckGrid(const CKarvoDoc& doc)
{
    for (const auto& row : doc.m_board)
        for (StoneColor c : row)
            if (c < Stone::Empty || c > Stone::Frame)
                return "a cell holds " + std::to_string(c);
    if (doc.m_nOriginX != 100 || doc.m_nOriginY != 30 || doc.m_nCellSize != 30)
        return "the fields beside the grid changed";
    if (doc.m_nCurrentMove < 0 || doc.m_nCurrentMove > doc.MoveCount())
        return "current move outside the record";
    return {};
}

} // namespace

std::string LoadAndReplayRecord(const std::uint8_t* pData, std::size_t nSize)
{
    CKarvoDoc doc;
    doc.OnNewDocument();
    if (!Load(doc, pData, nSize))
        return doc.m_moves.empty() ? std::string() : "a refused file left entries";
    if (doc.m_moves.size() > CKarvoDoc::MaxEntriesFor(nSize))
        return "the record outgrew its file";

    doc.GoToEnd();
    if (doc.m_nCurrentMove != doc.MoveCount())
        return "replay stopped before the end";
    if (std::string err = CheckGrid(doc); !err.empty())
        return err;

    CMemoryStream saved;
    CArchive ar(saved, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    CKarvoDoc copy;
    copy.OnNewDocument();
    if (!Load(copy, saved.Data().data(), saved.Data().size()) || copy.m_moves != doc.m_moves)
        return "the saved record reads back differently";
    return {};
}
