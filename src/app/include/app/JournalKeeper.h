#pragma once

#include "framework/core/Document.h"
#include "framework/core/FileCalls.h"
#include "framework/core/JournalWriter.h"
#include "framework/core/UserInterface.h"
#include "model/BoardPoint.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CKarvoDoc;

// A journal's body: the record's entries as a game file holds them (row and
// column, 32 bits each, little-endian), from entry nFirst on.
std::vector<std::uint8_t> JournalBodyOf(const std::vector<BoardPoint>& moves, std::size_t nFirst = 0);
// The record a body holds; no value when it is not whole entries.
std::optional<std::vector<BoardPoint>> RecordOfJournalBody(const std::vector<std::uint8_t>& body);

// Keeps the crash-recovery journal of the game on the board: written whenever
// its record changes while it has unsaved moves, removed as soon as it has
// none (saved, replaced by New or Open), and when the game is given up: the
// main window closed, or the answer No to the save prompt. An end of the
// program without either (a signal, the session's end without leave to ask)
// keeps it for the next start, as a kill does.
//
// The first change after the game had nothing unsaved gives the writer the
// whole game; every later one only the entries from the first it changed, so
// a stone costs the same on any record.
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
    // A recovered game, now on the board, keeps its journal as this program's.
    void Adopt(CJournalInstance instance);

    const std::string& Folder() const { return m_strFolder; }
    CJournalWriter& Writer() { return m_writer; }

private:
    CJournalContent WholeContent() const;
    bool SameFileAsJournalled() const;

    CKarvoDoc& m_doc;
    std::string m_strFolder;
    CJournalWriter m_writer;
    std::uint64_t m_nJournalled;   // the record revision last handed to the writer
    bool m_bGivenUp = false;       // the game was discarded or closed
    // What the writer was last given: whether a whole game, its file, and how many entries.
    bool m_bWhole = false;
    std::string m_strPath;
    std::string m_strTitle;
    std::optional<CFileIdentity> m_identity;
    std::size_t m_nEntries = 0;
};
