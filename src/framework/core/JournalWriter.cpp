#include "framework/core/JournalWriter.h"

#include "framework/core/SafeSaveFile.h"

#include <cerrno>
#include <exception>
#include <sys/stat.h>
#include <utility>

CJournalWriter::CJournalWriter(std::string strFolder, CFileCalls& calls)
    : m_strFolder(std::move(strFolder)), m_calls(calls)
{
}

CJournalWriter::~CJournalWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // No journal left: the claim goes with its lock file. Otherwise both stay.
    struct stat st{};
    if (m_instance && ::lstat(m_instance->JournalPath().c_str(), &st) != 0 && errno == ENOENT)
        m_instance->Discard();
}

void CJournalWriter::Write(Encoder fnBytes)
{
    Post(Request{false, std::move(fnBytes)});
}

void CJournalWriter::Remove()
{
    Post(Request{true, {}});
}

void CJournalWriter::Post(Request request)
{
    {
        std::lock_guard lock(m_mutex);
        if (request.bRemove && !m_bMayExist && !m_pending)
            return;
        if (!request.bRemove)
            m_bMayExist = true;
        m_pending = std::move(request);
        // Started with the first request: a program that never plays has no thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void CJournalWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_bStop; });
        if (!m_pending)
            return;   // stopped, with everything asked done
        Request request = std::move(*m_pending);
        m_pending.reset();
        m_bBusy = true;
        lock.unlock();
        Carry(request);
        lock.lock();
        m_bBusy = false;
        if (!m_pending)
            m_idle.notify_all();
    }
}

void CJournalWriter::Carry(Request& request)
{
    if (!request.bRemove) {
        bool bWritten = false;
        try {
            bWritten = WriteJournal(request.fnBytes());
        } catch (const std::exception&) {
            // Out of memory for the bytes: as a failed write.
        }
        std::lock_guard lock(m_mutex);
        ++(bWritten ? m_nCompleted : m_nFailed);
        return;
    }
    const bool bRemoved = !m_instance || m_instance->RemoveJournal();
    std::lock_guard lock(m_mutex);
    if (bRemoved && !m_pending)
        m_bMayExist = false;
}

bool CJournalWriter::WriteJournal(const std::vector<std::uint8_t>& bytes)
{
    if (!m_instance) {
        std::optional<CJournalInstance> created = CJournalInstance::Create(m_strFolder);
        if (!created)
            return false;
        std::lock_guard lock(m_mutex);
        m_instance = std::move(created);
    }
    try {
        CSafeSaveFile file(m_instance->JournalPath(), m_calls);
        file.Write(bytes.data(), bytes.size());
        file.Commit();
        return true;
    } catch (const std::exception&) {
        return false;   // said nowhere: the next change tries again
    }
}

void CJournalWriter::Adopt(CJournalInstance instance)
{
    Flush();
    {
        std::lock_guard lock(m_mutex);
        if (!m_instance) {
            m_instance = std::move(instance);
            m_bMayExist = true;
            return;
        }
    }
    if (std::optional<std::vector<std::uint8_t>> bytes = instance.ReadJournal()) {
        Write([b = std::move(*bytes)] { return b; });
        Flush();
    }
    instance.Discard();
}

void CJournalWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_bBusy; });
}

std::string CJournalWriter::JournalPath() const
{
    std::lock_guard lock(m_mutex);
    return m_instance ? m_instance->JournalPath() : std::string();
}

unsigned CJournalWriter::FailedWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_nFailed;
}

unsigned CJournalWriter::CompletedWrites() const
{
    std::lock_guard lock(m_mutex);
    return m_nCompleted;
}
