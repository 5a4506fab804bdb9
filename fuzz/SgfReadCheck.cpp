#include "SgfReadCheck.h"

#include "exchange/SgfReader.h"
#include "exchange/SgfWriter.h"
#include "model/KarvoDoc.h"

std::string CheckSgfInput(const std::uint8_t* pData, std::size_t nSize)
{
    const CSgfGame game = ReadSgf(pData, nSize, CKarvoDoc::kMaxRecordEntries);
    if (game.refusal) {
        if (!game.moves.empty())
            return "a refused file gave moves";
        if (game.refusal->Describe().empty())
            return "a refusal without a message";
        return {};
    }
    if (game.moves.size() > CKarvoDoc::kMaxRecordEntries)
        return "more entries than a record holds";
    const std::string text = SgfText(game.moves, "1.0.0.1");
    const CSgfGame back = ReadSgf(text.data(), text.size(), CKarvoDoc::kMaxRecordEntries);
    if (back.refusal)
        return "Karvo's own SGF refused: " + back.refusal->Describe();
    if (back.moves != game.moves)
        return "Karvo's own SGF read back other entries";
    return {};
}
