#pragma once

#include "framework/core/Document.h"
#include "framework/core/FileCalls.h"
#include "framework/core/JournalWriter.h"
#include "framework/core/UserInterface.h"

#include <cstdint>
#include <string>

class CKarvoDoc;

// Keeps the crash-recovery journal of the game on the board: written whenever
// its record changes while it has unsaved moves, removed as soon as it has
// none (saved, replaced by New or Open), and when the game is given up: the
// main window closed, or the answer No to the save prompt. An end of the
// program without either (a signal, the session's end without leave to ask)
// keeps it for the next start, as a kill does.
class CJournalKeeper final : public CDocumentObserver
{
public:
    CJournalKeeper(CKarvoDoc& doc, std::string strFolder, CFileCalls& calls = SystemFileCalls());
    ~CJournalKeeper() override;
    CJournalKeeper(const CJournalKeeper&) = delete;
    CJournalKeeper& operator=(const CJournalKeeper&) = delete;

    void OnDocumentChanged(DocChange changes) override;
    void OnSavePromptAnswered(PromptAnswer answer);
    // The main window closes, the prompt (if any) answered.
    void OnClosed();
    // A recovered game's journal becomes this program's.
    void Adopt(CJournalInstance instance);

    const std::string& Folder() const { return m_strFolder; }
    CJournalWriter& Writer() { return m_writer; }

private:
    CKarvoDoc& m_doc;
    std::string m_strFolder;
    CJournalWriter m_writer;
    std::uint64_t m_nJournalled;   // the record revision last handed to the writer
    bool m_bGivenUp = false;       // the game was discarded or closed
};
