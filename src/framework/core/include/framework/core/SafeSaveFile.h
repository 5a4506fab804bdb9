#pragma once

#include "framework/core/Archive.h"
#include "framework/core/FileCalls.h"

#include <string>
#include <sys/types.h>

// The file exists and a save may replace it. A file with no write permission
// bit is read-only for root as well.
bool IsWritableFile(const std::string& strPath);

// Writes a file so that a failure at any point leaves the earlier file of that
// name as it was: the data goes to a temporary file in the same folder, which
// replaces the target only once it is completely written and on disk. Where the
// file system allows, the temporary file has no name until then, so not even a
// killed process leaves one behind; elsewhere it is locked while written, and
// the next save into the folder removes what a killed one left. A target that
// may not be written is refused, though the rename could replace it. Every
// error throws CFileException naming the target's path.
class CSafeSaveFile final : public CByteStream
{
public:
    explicit CSafeSaveFile(std::string strPath, CFileCalls& calls = SystemFileCalls());
    ~CSafeSaveFile() override;
    CSafeSaveFile(const CSafeSaveFile&) = delete;
    CSafeSaveFile& operator=(const CSafeSaveFile&) = delete;

    std::size_t Read(void*, std::size_t) override { return 0; }
    void Write(const void* pBuf, std::size_t n) override;
    std::uint64_t BytesLeft() const override { return 0; }

    // Flushes to disk, keeps the old file's permission bits and replaces it.
    void Commit();
    // Drops the temporary file; the target is untouched. Safe to call twice.
    void Abort() noexcept;

private:
    [[noreturn]] void Fail(int nErrno);
    void OpenTemporary();
    void ReleaseLock() noexcept;
    std::string NextTemporaryName();

    CFileCalls& m_calls;
    std::string m_strPath;     // as the user named it, for messages
    std::string m_strTarget;   // the file actually replaced (links followed)
    std::string m_strFolder;
    std::string m_strTemp;     // the temporary file's name, once it has one
    int m_fd = -1;
    int m_nLockFd = -1;        // holds the temporary file's lock from its close to the rename
    bool m_bUnnamed = false;
    bool m_bKeepMode = false;
    mode_t m_mode = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    unsigned m_nAttempt = 0;
};
