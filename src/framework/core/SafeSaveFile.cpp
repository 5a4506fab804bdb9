#include "framework/core/SafeSaveFile.h"

#include "framework/core/FileException.h"
#include "framework/core/PathNames.h"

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

} // namespace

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
        m_bKeepMode = true;
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(errno);
    }
    m_strFolder = FolderOf(m_strTarget);
    OpenTemporary();
}

CSafeSaveFile::~CSafeSaveFile()
{
    Abort();
}

void CSafeSaveFile::Fail(int nErrno)
{
    Abort();
    throw CFileException::FromErrno(nErrno, m_strPath);
}

std::string CSafeSaveFile::NextTemporaryName()
{
    static std::minstd_rand s_random{std::random_device{}()};
    ++m_nAttempt;
    return m_strFolder + "/." + FileNameOf(m_strTarget) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(s_random()) + ".tmp";
}

void CSafeSaveFile::OpenTemporary()
{
    // The new file gets the mode a newly created file would get (0666 less the
    // umask), or the old file's mode in Commit.
    m_fd = m_calls.Open(m_strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_bUnnamed = true;
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        Fail(errno);
    while (m_nAttempt < kMaxNameAttempts) {
        std::string name = NextTemporaryName();
        m_fd = m_calls.Open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_strTemp = std::move(name);
            return;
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
    const int fd = std::exchange(m_fd, -1);
    if (m_calls.Close(fd) != 0)
        Fail(errno);
    if (m_calls.Rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        Fail(errno);
    m_strTemp.clear();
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
    if (m_fd >= 0)
        m_calls.Close(std::exchange(m_fd, -1));
    if (!m_strTemp.empty()) {
        m_calls.Unlink(m_strTemp.c_str());
        m_strTemp.clear();
    }
}
