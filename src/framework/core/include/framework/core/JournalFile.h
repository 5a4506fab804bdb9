#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDocument;

// What a crash-recovery journal holds: the document as its Serialize writes
// it, then the document's path and title.
//
// The file is those three parts in that order and a footer of 24 bytes: the
// lengths of the path and the title (32 bits each), of the document (64 bits),
// all little-endian, and the signature "KRVJRNL1". With the document first, a
// journal opens as a document file of its own: readers stop after the record.
struct CJournalContent
{
    std::vector<std::uint8_t> document;
    std::string strPath;
    std::string strTitle;
};

// Longest path and title a journal takes back; longer ones make it unreadable.
constexpr std::uint32_t kMaxJournalText = 64 * 1024;

// The journal of a document's contents (as its Serialize writes them) under a path and title.
std::vector<std::uint8_t> JournalBytesOf(CDocument& contents, const std::string& strPath, const std::string& strTitle);
// No value when the bytes are not a whole journal.
std::optional<CJournalContent> DecodeJournal(const std::vector<std::uint8_t>& bytes);
// Replaces the document's contents by the journal's document part; throws as
// Serialize does when it is unreadable.
void LoadJournalDocument(CDocument& doc, const CJournalContent& content);
