#include "TemporaryFiles.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TemporaryFiles {

namespace {

constexpr char kEnding[] = ".tmp";
// Room for "." before the name and ".<pid>-<nonce>.tmp" after it, each number
// at its longest (ten digits), so the cut depends on the name alone.
constexpr std::size_t kReserved = 1 + 1 + 10 + 1 + 10 + sizeof kEnding - 1;

std::size_t NameLimit(const std::string& strFolder)
{
    const long n = ::pathconf(strFolder.c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<std::size_t>(n) : NAME_MAX;
}

// What every temporary name of the target begins with: "." and as much of the
// name as fits, not ending inside a UTF-8 sequence.
std::string PrefixFor(const std::string& strFolder, const std::string& strTargetName)
{
    const std::size_t limit = NameLimit(strFolder);
    std::size_t n = strTargetName.size();
    if (n + kReserved > limit) {
        n = limit > kReserved ? limit - kReserved : 0;
        while (n > 0 && (static_cast<unsigned char>(strTargetName[n]) & 0xC0) == 0x80)
            --n;
    }
    return "." + strTargetName.substr(0, n) + ".";
}

bool IsDigits(const std::string& s, std::size_t first, std::size_t last)
{
    if (first >= last)
        return false;
    for (std::size_t i = first; i < last; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// The prefix, then "<digits>-<digits>.tmp" and nothing else.
bool IsTemporaryName(const std::string& strName, const std::string& strPrefix)
{
    constexpr std::size_t kEndingSize = sizeof kEnding - 1;
    if (strName.size() <= strPrefix.size() + kEndingSize || strName.compare(0, strPrefix.size(), strPrefix) != 0 ||
        strName.compare(strName.size() - kEndingSize, kEndingSize, kEnding) != 0)
        return false;
    const std::size_t end = strName.size() - kEndingSize;
    const std::size_t dash = strName.find('-', strPrefix.size());
    return dash < end && IsDigits(strName, strPrefix.size(), dash) && IsDigits(strName, dash + 1, end);
}

// Removes one candidate if it is still a leftover once we hold its lock.
void RemoveIfLeftover(int dir, const char* pszName)
{
    struct stat st{};
    if (::fstatat(dir, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    const int fd = ::openat(dir, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    // A writer holds its lock from before the file has its name until after the
    // rename, so a file we can lock is no longer written. The name must still
    // lead to the file we locked: a save may have renamed it since we looked.
    struct stat locked{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
        ::fstatat(dir, pszName, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == locked.st_dev &&
        st.st_ino == locked.st_ino)
        ::unlinkat(dir, pszName, 0);
    ::close(fd);
}

} // namespace

std::string NameFor(const std::string& strFolder, const std::string& strTargetName, unsigned long nNonce)
{
    return strFolder + "/" + PrefixFor(strFolder, strTargetName) + std::to_string(::getpid()) + "-" +
           std::to_string(nNonce) + kEnding;
}

LockResult Lock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return LockResult::Taken;
        if (errno != EINTR)
            return LockResult::Unsupported;
    }
    return LockResult::Locked;
}

void RemoveLeftovers(const std::string& strFolder, const std::string& strTargetName)
{
    DIR* d = ::opendir(strFolder.c_str());
    if (!d)
        return;
    const std::string prefix = PrefixFor(strFolder, strTargetName);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (IsTemporaryName(name, prefix))
            RemoveIfLeftover(::dirfd(d), e->d_name);
    }
    ::closedir(d);
}

} // namespace TemporaryFiles
