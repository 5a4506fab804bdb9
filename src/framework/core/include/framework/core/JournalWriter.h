#pragma once

#include "framework/core/FileCalls.h"
#include "framework/core/JournalFile.h"
#include "framework/core/JournalInstance.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes one program's journal off the calling thread. A content given whole
// is written to a new file that takes the journal's place once it is on disk;
// a change of the body is one block appended and synced, so its cost follows
// the change, not the record. Either way a kill at any moment leaves the last
// whole state: a torn block at the end is no part of it. The journal is
// written anew when appending would not do: no journal yet, a failed write
// before, something else at its name, or blocks that outgrow the content.
//
// Requests not yet begun are merged into one, so the writer never falls
// behind. A write that fails (full disk, a folder that cannot be written) is
// dropped silently; the next one writes the whole content again, the claim in
// the folder included.
class CJournalWriter
{
public:
    explicit CJournalWriter(std::string strFolder, CFileCalls& calls = SystemFileCalls());
    // Finishes what was asked; a journal still there stays, as a kill leaves it.
    ~CJournalWriter();
    CJournalWriter(const CJournalWriter&) = delete;
    CJournalWriter& operator=(const CJournalWriter&) = delete;

    // The journal becomes this content.
    void Rewrite(CJournalContent content);
    // The body last given cut to its first nCut bytes, then bytes appended.
    // Only after a Rewrite: a change of nothing is dropped.
    void Change(std::uint64_t nCut, std::vector<std::uint8_t> bytes);
    // The journal goes; nothing to do when none was written.
    void Remove();
    // The claimed journal of a program that is gone becomes this one's, holding
    // content: written anew there when this one has none yet, else here, and
    // then the other is discarded.
    void Adopt(CJournalInstance instance, CJournalContent content);
    // Waits until everything asked has been done.
    void Flush();

    // The journal's path; empty while this program has none in the folder.
    std::string JournalPath() const;
    // How many writes have failed, how many have been put in place, and the
    // bytes written to journals in all.
    unsigned FailedWrites() const;
    unsigned CompletedWrites() const;
    std::uint64_t BytesWritten() const;

private:
    struct Request
    {
        enum class Kind { Remove, Rewrite, Change } kind = Kind::Remove;
        CJournalContent content;            // Rewrite
        std::uint64_t nCut = 0;             // Change
        std::vector<std::uint8_t> bytes;    // Change
    };
    void Post(Request request);
    void Merge(Request request);   // with the mutex held
    void Run();
    // On the writer's thread, without the mutex.
    void Carry(Request& request);
    bool ApplyChange(std::uint64_t nCut, const std::vector<std::uint8_t>& bytes);
    bool WriteWhole();
    bool AppendBlock(const std::vector<std::uint8_t>& block);
    bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes);
    void CloseJournal() noexcept;

    const std::string m_strFolder;
    CFileCalls& m_calls;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Request> m_pending;
    bool m_bBusy = false;
    bool m_bStop = false;
    bool m_bMayExist = false;   // a journal may be on disk (or is being written)
    unsigned m_nFailed = 0;
    unsigned m_nCompleted = 0;
    std::uint64_t m_nBytesWritten = 0;
    std::optional<CJournalInstance> m_instance;   // touched by the writer's thread only while it runs a request

    // The writer thread's own, like m_instance: the content the journal is to
    // hold, the journal's open file and its length.
    std::optional<CJournalContent> m_content;
    int m_fdJournal = -1;
    std::uint64_t m_nFileBytes = 0;
    std::thread m_thread;
};
