#include "framework/core/FileIdentity.h"

#include <sys/stat.h>

namespace {

CFileIdentity IdentityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
}

} // namespace

std::optional<CFileIdentity> FileIdentityOf(const std::string& strPath)
{
    struct stat st{};
    if (strPath.empty() || ::stat(strPath.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}

std::optional<CFileIdentity> FileIdentityOfDescriptor(int fd)
{
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}
