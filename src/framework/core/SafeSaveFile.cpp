#include "framework/core/SafeSaveFile.h"

#include "framework/core/FileException.h"
#include "framework/core/PathNames.h"
#include "TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr unsigned kMaxNameAttempts = 100;

// Root passes every access check, so a file with no write bit at all is
// read-only by its bits alone; for everyone else the system's check decides
// (bits, access lists, a read-only mount, the immutable attribute).
bool MayBeWritten(const struct stat& st, const std::string& strPath)
{
    return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, strPath.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool IsWritableFile(const std::string& strPath)
{
    struct stat st{};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && MayBeWritten(st, strPath);
}

CSafeSaveFile::CSafeSaveFile(std::string strPath, CFileCalls& calls)
    : m_calls(calls), m_strPath(std::move(strPath)), m_strTarget(m_strPath)
{
    struct stat st{};
    // Saving through a link replaces the file it points to, not the link.
    if (::lstat(m_strPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(m_strPath.c_str(), resolved))
            m_strTarget = resolved;
    }
    if (::stat(m_strTarget.c_str(), &st) == 0) {
        // Replacing a folder, a device or a pipe by a regular file is never what
        // a save means.
        if (!S_ISREG(st.st_mode))
            Fail(S_ISDIR(st.st_mode) ? EISDIR : EACCES);
        // The rename would replace it whatever its permissions say.
        if (!MayBeWritten(st, m_strTarget))
            Fail(EACCES);
        m_bKeepMode = true;
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(errno);
    }
    m_strFolder = FolderOf(m_strTarget);
    TemporaryFiles::RemoveLeftovers(m_strFolder, FileNameOf(m_strTarget));
    OpenTemporary();
}

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

void CSafeSaveFile::Fail(int nErrno)
{
    Abort();
    throw CFileException::FromErrnoAt(nErrno, m_strPath);
}

std::string CSafeSaveFile::NextTemporaryName()
{
    // One per thread: the journal is saved off the GUI thread.
    static thread_local std::minstd_rand s_random{std::random_device{}()};
    ++m_nAttempt;
    return TemporaryFiles::NameFor(m_strFolder, FileNameOf(m_strTarget), s_random());
}

void CSafeSaveFile::OpenTemporary()
{
    // Never more readable than the old file while being written: its bits
    // (and owner) follow in Commit. A new file gets the usual mode at once.
    const mode_t mode = m_bKeepMode ? (m_mode & 0600) : 0666;
    m_fd = m_calls.Open(m_strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (m_fd >= 0) {
        m_bUnnamed = true;
        // Locked before it gets a name, so a clean-up never takes it for a leftover.
        TemporaryFiles::Lock(m_fd);
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        Fail(errno);
    while (m_nAttempt < kMaxNameAttempts) {
        std::string name = NextTemporaryName();
        m_fd = m_calls.Open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            // Between the creation and the lock another save's clean-up may
            // have removed the file (it holds the lock while it does): then
            // the next name.
            struct stat st{};
            if (TemporaryFiles::Lock(m_fd) != TemporaryFiles::LockResult::Taken &&
                (::fstat(m_fd, &st) != 0 || st.st_nlink != 0)) {
                m_strTemp = std::move(name);
                return;
            }
            m_calls.Close(std::exchange(m_fd, -1));
            continue;
        }
        if (errno != EEXIST)
            Fail(errno);
    }
    Fail(EEXIST);
}

void CSafeSaveFile::Write(const void* pBuf, std::size_t n)
{
    if (m_fd < 0)
        Fail(EBADF);
    const auto* p = static_cast<const char*>(pBuf);
    while (n != 0) {
        const ssize_t k = m_calls.Write(m_fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (k == 0)
            Fail(EIO);
        p += k;
        n -= static_cast<std::size_t>(k);
    }
}

void CSafeSaveFile::Commit()
{
    if (m_fd < 0)
        Fail(EBADF);
    if (m_calls.Fsync(m_fd) != 0)
        Fail(errno);
    if (m_bKeepMode) {
        // Ownership only follows when we may give it (as root); the bits always do.
        if ((m_uid != ::geteuid() || m_gid != ::getegid()) && ::fchown(m_fd, m_uid, m_gid) != 0) {
        }
        if (m_calls.Fchmod(m_fd, m_mode) != 0)
            Fail(errno);
    }
    if (m_bUnnamed) {
        for (;;) {
            if (m_nAttempt >= kMaxNameAttempts)
                Fail(EEXIST);
            std::string name = NextTemporaryName();
            if (m_calls.LinkUnnamed(m_fd, name.c_str()) == 0) {
                m_strTemp = std::move(name);
                break;
            }
            if (errno != EEXIST)
                Fail(errno);
        }
    }
    // A copy of the descriptor keeps the lock through the rename; closing the
    // file itself first still reports what the close reports.
    m_nLockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    const int fd = std::exchange(m_fd, -1);
    if (m_calls.Close(fd) != 0)
        Fail(errno);
    if (m_calls.Rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        Fail(errno);
    m_strTemp.clear();
    ReleaseLock();
    // The rename itself reaches the disk with the folder; the file is saved
    // either way, so a failure here changes nothing for the user.
    const int dir = ::open(m_strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void CSafeSaveFile::Abort() noexcept
{
    // Removed while still locked, so no clean-up meets it half-gone.
    if (!m_strTemp.empty()) {
        m_calls.Unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
    if (m_fd >= 0)
        m_calls.Close(std::exchange(m_fd, -1));
    ReleaseLock();
}

void CSafeSaveFile::ReleaseLock() noexcept
{
    if (m_nLockFd >= 0)
        ::close(std::exchange(m_nLockFd, -1));
}
