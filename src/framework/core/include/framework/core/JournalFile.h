#pragma once

#include "framework/core/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a crash-recovery journal holds: the document's path, title and the
// identity of its file as last opened or saved, and a body of bytes whose
// meaning is the program's (the game's record entries).
struct CJournalContent
{
    std::string strPath;
    std::string strTitle;
    std::optional<CFileIdentity> identity;
    std::vector<std::uint8_t> body;
    // A journal of an earlier version: the body is the document as its
    // Serialize writes it, and there is no identity.
    bool bWholeDocument = false;

    bool operator==(const CJournalContent&) const = default;
};

// The file is the signature "KRVJRNL2" and then blocks, each
//   kind (32 bits), payload length (64), payload,
//   body length after the block (64), CRC-32 of all the block's bytes before it (32), "KRVB",
// all little-endian. The first block, and only the first, is the whole content:
// path and title (each a 32-bit length and the bytes), whether there is an
// identity (1 byte) and its device, inode, size, seconds (64 bits each) and
// nanoseconds (32), then the body. Every later block changes the body: the body
// cut at a length (64 bits), then the block's bytes appended. A block cut short
// or changed ends the reading there: what came before is the content.

// Longest path and title a journal keeps; longer ones are cut at a character.
constexpr std::uint32_t kMaxJournalText = 64 * 1024;

// A journal of that content alone.
std::vector<std::uint8_t> JournalBytesOf(const CJournalContent& content);
// The block that changes a journal's body to its first nCut bytes and then pBytes.
std::vector<std::uint8_t> JournalChangeBytes(std::uint64_t nCut, const std::uint8_t* pBytes, std::size_t n,
                                             std::uint64_t nBodyAfter);
// The content as the last whole block leaves it; no value when not even the
// first block is whole. A journal of the earlier form (the document, the path,
// the title, their lengths and "KRVJRNL1" at the end) reads as well.
std::optional<CJournalContent> DecodeJournal(const std::uint8_t* pData, std::size_t n);
inline std::optional<CJournalContent> DecodeJournal(const std::vector<std::uint8_t>& bytes)
{
    return DecodeJournal(bytes.data(), bytes.size());
}
