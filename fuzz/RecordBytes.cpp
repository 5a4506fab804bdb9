#include "RecordBytes.h"

#include "framework/core/Archive.h"
#include "framework/core/FileException.h"

bool LoadRecord(CKarvoDoc& doc, const void* pData, std::size_t nSize)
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

std::vector<std::uint8_t> SaveRecord(CKarvoDoc& doc)
{
    CMemoryStream saved;
    CArchive ar(saved, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return saved.Data();
}
