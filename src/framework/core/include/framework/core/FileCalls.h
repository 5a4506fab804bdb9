#pragma once

#include <sys/types.h>

// The system calls a save makes, behind one seam so that tests can fail any of
// them in turn. Same contracts as the calls of the same names (-1 and errno).
class CFileCalls
{
public:
    virtual ~CFileCalls() = default;
    virtual int Open(const char* pszPath, int nFlags, mode_t mode);
    virtual ssize_t Write(int fd, const void* pBuf, size_t n);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t mode);
    // Gives the unnamed file behind fd the name pszNewPath.
    virtual int LinkUnnamed(int fd, const char* pszNewPath);
    virtual int Close(int fd);
    virtual int Rename(const char* pszOld, const char* pszNew);
    virtual int Unlink(const char* pszPath);
};

// The real calls.
CFileCalls& SystemFileCalls();
