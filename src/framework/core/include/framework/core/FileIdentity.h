#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file a name led to and how it stood then: the same device and inode,
// length and modification time mean nobody has written it since.
struct CFileIdentity
{
    std::uint64_t nDevice = 0;
    std::uint64_t nInode = 0;
    std::int64_t nSize = 0;
    std::int64_t nModifiedSec = 0;
    std::uint32_t nModifiedNsec = 0;

    bool operator==(const CFileIdentity&) const = default;
};

// The file a path names now (links followed); no value when there is none.
std::optional<CFileIdentity> FileIdentityOf(const std::string& strPath);
std::optional<CFileIdentity> FileIdentityOfDescriptor(int fd);
