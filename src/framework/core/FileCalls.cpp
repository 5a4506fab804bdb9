#include "framework/core/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

int CFileCalls::Open(const char* pszPath, int nFlags, mode_t mode)
{
    int fd;
    do
        fd = ::open(pszPath, nFlags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t CFileCalls::Write(int fd, const void* pBuf, size_t n)
{
    return ::write(fd, pBuf, n);
}

int CFileCalls::Fsync(int fd)
{
    return ::fsync(fd);
}

int CFileCalls::Fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int CFileCalls::LinkUnnamed(int fd, const char* pszNewPath)
{
    // AT_EMPTY_PATH needs a privilege; the /proc link works for everyone.
    if (::linkat(fd, "", AT_FDCWD, pszNewPath, AT_EMPTY_PATH) == 0)
        return 0;
    if (errno == EEXIST)
        return -1;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, pszNewPath, AT_SYMLINK_FOLLOW);
}

int CFileCalls::Close(int fd)
{
    return ::close(fd);
}

int CFileCalls::Rename(const char* pszOld, const char* pszNew)
{
    return ::rename(pszOld, pszNew);
}

int CFileCalls::Unlink(const char* pszPath)
{
    return ::unlink(pszPath);
}

CFileCalls& SystemFileCalls()
{
    static CFileCalls calls;
    return calls;
}
