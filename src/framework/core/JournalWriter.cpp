#include "framework/core/JournalWriter.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <unistd.h>
#include <utility>

namespace {

// Appended blocks may grow the file to twice a whole journal and this much
// more before it is written anew: a stone then writes a few dozen bytes at any
// length, and the rewrites between come seldom enough to cost little each.
constexpr std::uint64_t kAppendSlack = 64 * 1024;

std::uint64_t WholeJournalBytes(const CJournalContent& content)
{
    return content.body.size() + content.strPath.size() + content.strTitle.size() + 128;
}

// Room for the stones appended until the next rewrite (each block is several
// times its entry, so the body grows far less than the file may), taken while
// the content is written whole anyway: growing a long body later would copy it
// within some stone's time.
void ReserveForAppends(std::vector<std::uint8_t>& body)
{
    const std::size_t n = body.size();
    try {
        body.reserve(n + std::max<std::size_t>(n, 4096) + static_cast<std::size_t>(kAppendSlack));
    } catch (const std::bad_alloc&) {
        // Short of memory: the copy is still written, and the appends grow the body as they go.
    }
}

} // namespace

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
    CloseJournal();
    // No journal left: the claim goes with its lock file. Otherwise both stay.
    if (m_instance && !m_instance->HasJournal())
        m_instance->Discard();
}

void CJournalWriter::Rewrite(CJournalContent content)
{
    Request request;
    request.kind = Request::Kind::Rewrite;
    request.content = std::move(content);
    Post(std::move(request));
}

void CJournalWriter::Change(std::uint64_t nCut, std::vector<std::uint8_t> bytes)
{
    Request request;
    request.kind = Request::Kind::Change;
    request.nCut = nCut;
    request.bytes = std::move(bytes);
    Post(std::move(request));
}

void CJournalWriter::Remove()
{
    Post(Request{});
}

void CJournalWriter::Post(Request request)
{
    {
        std::lock_guard lock(m_mutex);
        if (request.kind == Request::Kind::Remove && !m_bMayExist && !m_pending)
            return;
        if (request.kind == Request::Kind::Rewrite)
            m_bMayExist = true;
        Merge(std::move(request));
        // Started with the first request: a program that never plays has no thread.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

// What waits is one request that does what all of them would.
void CJournalWriter::Merge(Request request)
{
    if (request.kind != Request::Kind::Change || !m_pending) {
        m_pending = std::move(request);
        return;
    }
    Request& pending = *m_pending;
    switch (pending.kind) {
    case Request::Kind::Remove:
        break;   // a change of a journal that is to go: nothing to change
    case Request::Kind::Rewrite:
        if (request.nCut <= pending.content.body.size()) {
            pending.content.body.resize(static_cast<std::size_t>(request.nCut));
            pending.content.body.insert(pending.content.body.end(), request.bytes.begin(), request.bytes.end());
        }
        break;
    case Request::Kind::Change:
        if (request.nCut < pending.nCut) {
            pending = std::move(request);
        } else if (request.nCut - pending.nCut <= pending.bytes.size()) {
            pending.bytes.resize(static_cast<std::size_t>(request.nCut - pending.nCut));
            pending.bytes.insert(pending.bytes.end(), request.bytes.begin(), request.bytes.end());
        }
        break;
    }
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
    if (request.kind == Request::Kind::Remove) {
        CloseJournal();
        m_content.reset();
        const bool bRemoved = !m_instance || m_instance->RemoveJournal();
        std::lock_guard lock(m_mutex);
        if (bRemoved && !m_pending)
            m_bMayExist = false;
        return;
    }
    bool bWritten = false;
    try {
        if (request.kind == Request::Kind::Rewrite) {
            m_content = std::move(request.content);
            ReserveForAppends(m_content->body);
            CloseJournal();
            bWritten = WriteWhole();
        } else {
            bWritten = ApplyChange(request.nCut, request.bytes);
        }
    } catch (const std::exception&) {
        // Out of memory for the bytes: as a failed write, and the next writes anew.
        CloseJournal();
    }
    std::lock_guard lock(m_mutex);
    ++(bWritten ? m_nCompleted : m_nFailed);
}

bool CJournalWriter::ApplyChange(std::uint64_t nCut, const std::vector<std::uint8_t>& bytes)
{
    if (!m_content || nCut > m_content->body.size())
        return false;
    std::vector<std::uint8_t>& body = m_content->body;
    body.resize(static_cast<std::size_t>(nCut));
    body.insert(body.end(), bytes.begin(), bytes.end());
    // Appended only to the file this writer put there itself, while it is still
    // at the journal's name: a link or any other file found there is replaced.
    const std::vector<std::uint8_t> block = JournalChangeBytes(nCut, bytes.data(), bytes.size(), body.size());
    if (m_fdJournal >= 0 && m_nFileBytes + block.size() <= 2 * WholeJournalBytes(*m_content) + kAppendSlack
        && m_instance && m_instance->IsJournal(m_fdJournal))
        return AppendBlock(block);
    CloseJournal();
    return WriteWhole();
}

bool CJournalWriter::WriteWhole()
{
    if (!m_instance) {
        std::optional<CJournalInstance> created = CJournalInstance::Create(m_strFolder);
        if (!created)
            return false;
        std::lock_guard lock(m_mutex);
        m_instance = std::move(created);
    }
    const std::vector<std::uint8_t> bytes = JournalBytesOf(*m_content);
    const int fd = m_instance->OpenReplacement();
    if (fd < 0)
        return false;
    if (!WriteAll(fd, bytes) || m_calls.Fsync(fd) != 0 || !m_instance->PutReplacementInPlace()) {
        ::close(fd);
        m_instance->DropReplacement();
        return false;   // said nowhere: the journal before stays, and the next change tries again
    }
    m_fdJournal = fd;
    m_nFileBytes = bytes.size();
    return true;
}

bool CJournalWriter::AppendBlock(const std::vector<std::uint8_t>& block)
{
    if (WriteAll(m_fdJournal, block) && m_calls.Fsync(m_fdJournal) == 0) {
        m_nFileBytes += block.size();
        return true;
    }
    // A torn block reads as none; cut it off all the same, and write anew next time.
    if (::ftruncate(m_fdJournal, static_cast<off_t>(m_nFileBytes)) != 0) {
        // The reader stops at the torn block: the state before it stays whole.
    }
    CloseJournal();
    return false;
}

bool CJournalWriter::WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t k = m_calls.Write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        nDone += static_cast<std::size_t>(k);
        std::lock_guard lock(m_mutex);
        m_nBytesWritten += static_cast<std::uint64_t>(k);
    }
    return true;
}

void CJournalWriter::CloseJournal() noexcept
{
    if (m_fdJournal >= 0)
        ::close(m_fdJournal);
    m_fdJournal = -1;
    m_nFileBytes = 0;
}

void CJournalWriter::Adopt(CJournalInstance instance, CJournalContent content)
{
    Flush();
    std::optional<CJournalInstance> other;
    {
        std::lock_guard lock(m_mutex);
        if (m_instance)
            other = std::move(instance);
        else
            m_instance = std::move(instance);
    }
    // Written anew, which also drops a block a kill tore; only then does the
    // other journal go, so the game is on disk throughout.
    Rewrite(std::move(content));
    Flush();
    if (other)
        other->Discard();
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

std::uint64_t CJournalWriter::BytesWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_nBytesWritten;
}
