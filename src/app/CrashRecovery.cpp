#include "app/CrashRecovery.h"

#include "app/JournalKeeper.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"
#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "model/KarvoDoc.h"
#include "resources/StringTable.h"

#include <exception>
#include <optional>

namespace {

// The journal's game, when it reads as a game file would.
std::optional<CJournalContent> ReadableGame(const CJournalInstance& claim)
{
    const auto bytes = claim.ReadJournal();
    std::optional<CJournalContent> content = bytes ? DecodeJournal(*bytes) : std::nullopt;
    if (!content)
        return std::nullopt;
    try {
        CKarvoDoc scratch;
        LoadJournalDocument(scratch, *content);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return content;
}

void OpenAsUnsaved(CKarvoDoc& doc, const CJournalContent& game)
{
    LoadJournalDocument(doc, game);
    // Only a full path is the game's file; anything else is an untitled game.
    if (!game.strPath.empty() && game.strPath[0] == '/') {
        doc.SetPathName(game.strPath);
    } else {
        doc.ClearPathName();
        doc.SetTitle(std::string(LoadString(AfxStr::Untitled)));
    }
    if (!game.strTitle.empty())
        doc.SetTitle(game.strTitle);
    doc.SetModifiedFlag(true);
    doc.SendInitialUpdate();   // played to its end, as an opened record is
}

} // namespace

bool OfferRecovery(CKarvoDoc& doc, CJournalKeeper& keeper)
{
    for (CJournalInstance& claim : CJournalInstance::ClaimOrphans(keeper.Folder())) {
        const std::optional<CJournalContent> game = ReadableGame(claim);
        if (!game) {
            claim.SetAside();
            continue;
        }
        switch (UserInterface().AskYesNo(std::string(LoadString(Str::RecoverGame)))) {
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
