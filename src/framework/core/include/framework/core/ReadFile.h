#pragma once

#include "framework/core/Archive.h"
#include "framework/core/FileIdentity.h"

#include <string>

// A regular file opened for reading. Errors throw CFileException with the path
// given. Folders, devices and pipes are refused when opening: reading them
// could block or never end.
class CReadFile final : public CByteStream
{
public:
    explicit CReadFile(std::string strPath);
    ~CReadFile() override;
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    std::size_t Read(void* pBuf, std::size_t n) override;
    void Write(const void*, std::size_t) override;
    std::uint64_t BytesLeft() const override { return m_nLength > m_nPos ? m_nLength - m_nPos : 0; }

    std::uint64_t GetLength() const { return m_nLength; }
    // The file as it was opened.
    const CFileIdentity& Identity() const { return m_identity; }

private:
    std::string m_strPath;
    int m_fd = -1;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPos = 0;
    CFileIdentity m_identity;
};
