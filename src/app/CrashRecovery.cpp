#include "app/CrashRecovery.h"

#include "app/JournalKeeper.h"
#include "framework/core/Archive.h"
#include "framework/core/FileIdentity.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "model/KarvoDoc.h"
#include "resources/StringTable.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct RecoveredGame
{
    CJournalContent content;
    std::vector<BoardPoint> moves;
};

// The record of an earlier journal's document, read as its file would be.
std::optional<std::vector<BoardPoint>> RecordOfDocument(const std::vector<std::uint8_t>& document)
{
    CKarvoDoc scratch;
    if (document.empty())
        return scratch.Moves();   // as a file of 0 bytes opens: an empty record
    try {
        CMemoryStream in(document.data(), document.size());
        CArchive ar(in, CArchive::load);
        scratch.Serialize(ar);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return scratch.Moves();
}

// The journal's game, when it reads whole.
std::optional<RecoveredGame> ReadableGame(const CJournalInstance& claim)
{
    const auto bytes = claim.ReadJournal();
    std::optional<CJournalContent> content = bytes ? DecodeJournal(*bytes) : std::nullopt;
    std::optional<std::vector<BoardPoint>> moves;
    if (content)
        moves = content->bWholeDocument ? RecordOfDocument(content->body) : RecordOfJournalBody(content->body);
    if (!moves)
        return std::nullopt;
    return RecoveredGame{std::move(*content), std::move(*moves)};
}

// The game's file is still as it was last opened or saved: nobody wrote it since.
bool FileUnchanged(const CJournalContent& content)
{
    // Only a full path is the game's file.
    return !content.strPath.empty() && content.strPath[0] == '/' && content.identity
           && FileIdentityOf(content.strPath) == content.identity;
}

// The question, with the game's file (or its title) below it.
std::string Question(const CJournalContent& content)
{
    std::string name = content.strPath.empty() ? content.strTitle : content.strPath;
    if (name.empty())
        name = LoadString(AfxStr::Untitled);
    return std::string(LoadString(Str::RecoverGame)) + "\n\n" + name;
}

void OpenAsUnsaved(CKarvoDoc& doc, RecoveredGame& game)
{
    doc.DeleteContents();
    doc.LoadRecord(std::move(game.moves));
    // A file written since keeps what it holds: the game comes back untitled,
    // so that Save asks for a name.
    if (FileUnchanged(game.content)) {
        doc.SetPathName(game.content.strPath);
        doc.SetFileIdentity(game.content.identity);
        if (!game.content.strTitle.empty())
            doc.SetTitle(game.content.strTitle);
    } else {
        doc.ClearPathName();
        doc.SetTitle(std::string(LoadString(AfxStr::Untitled)));
    }
    doc.SetModifiedFlag(true);
    doc.SendInitialUpdate();   // played to its end, as an opened record is
}

} // namespace

bool OfferRecovery(CKarvoDoc& doc, CJournalKeeper& keeper)
{
    for (CJournalInstance& claim : CJournalInstance::ClaimOrphans(keeper.Folder())) {
        std::optional<RecoveredGame> game = ReadableGame(claim);
        if (!game) {
            claim.SetAside();
            continue;
        }
        switch (UserInterface().AskYesNo(Question(game->content))) {
        case PromptAnswer::Yes:
            try {
                OpenAsUnsaved(doc, *game);
            } catch (const std::exception&) {
                // Read once already; should memory run out now, the journal stays for later.
                doc.OnNewDocument();
                doc.SendInitialUpdate();
                return false;
            }
            keeper.Adopt(std::move(claim));
            return true;
        case PromptAnswer::No:
            claim.Discard();
            break;
        case PromptAnswer::Cancel:
            return false;
        }
    }
    return false;
}
