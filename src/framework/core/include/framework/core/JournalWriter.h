#pragma once

#include "framework/core/FileCalls.h"
#include "framework/core/JournalInstance.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes one program's journal off the calling thread (its bytes made there
// too, from a snapshot the caller takes), each time through the
// safe save (written, synced, then put in place of the last one), so a kill at
// any moment leaves the last complete journal. Only the newest request waits:
// a write not yet begun is replaced by the next write or removal. A write that
// fails (full disk, a folder that cannot be written) is dropped silently; the
// next one tries again, the claim in the folder included.
class CJournalWriter
{
public:
    explicit CJournalWriter(std::string strFolder, CFileCalls& calls = SystemFileCalls());
    // Finishes what was asked; a journal still there stays, as a kill leaves it.
    ~CJournalWriter();
    CJournalWriter(const CJournalWriter&) = delete;
    CJournalWriter& operator=(const CJournalWriter&) = delete;

    // fnBytes runs on the writer's thread and gives the journal's bytes.
    using Encoder = std::function<std::vector<std::uint8_t>()>;
    void Write(Encoder fnBytes);
    // The journal goes; nothing to do when none was written.
    void Remove();
    // The claimed journal of a program that is gone becomes this one's: as it
    // is when this one has none yet, else its bytes are written here and it is
    // discarded.
    void Adopt(CJournalInstance instance);
    // Waits until everything asked has been done.
    void Flush();

    // The journal's path; empty while this program has none in the folder.
    std::string JournalPath() const;
    // How many writes have failed, and how many have been put in place.
    unsigned FailedWrites() const;
    unsigned CompletedWrites() const;

private:
    struct Request
    {
        bool bRemove = false;
        Encoder fnBytes;
    };
    void Post(Request request);
    void Run();
    void Carry(Request& request);   // on the writer's thread, without the mutex
    bool WriteJournal(const std::vector<std::uint8_t>& bytes);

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
    std::optional<CJournalInstance> m_instance;   // touched by the writer's thread only while it runs a request
    std::thread m_thread;
};
