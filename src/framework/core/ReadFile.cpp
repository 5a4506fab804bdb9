#include "framework/core/ReadFile.h"

#include "framework/core/FileException.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

CReadFile::CReadFile(std::string strPath) : m_strPath(std::move(strPath))
{
    // Non-blocking only so that opening a pipe cannot wait for a writer.
    do
        m_fd = ::open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw CFileException::FromErrnoAt(errno, m_strPath);
    struct stat st{};
    int err = 0;
    if (::fstat(m_fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    if (err != 0) {
        ::close(m_fd);
        throw CFileException::FromErrno(err, m_strPath);
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_nLength = static_cast<std::uint64_t>(st.st_size);
    m_identity = FileIdentityOfDescriptor(m_fd).value_or(CFileIdentity{});
}

CReadFile::~CReadFile()
{
    ::close(m_fd);
}

std::size_t CReadFile::Read(void* pBuf, std::size_t n)
{
    auto* p = static_cast<char*>(pBuf);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t k = ::read(m_fd, p + done, n - done);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            throw CFileException::FromErrno(errno, m_strPath);
        }
        if (k == 0)
            break;
        done += static_cast<std::size_t>(k);
    }
    m_nPos += done;
    return done;
}

void CReadFile::Write(const void*, std::size_t)
{
    throw CFileException::FromErrno(EBADF, m_strPath);
}
