#include "framework/core/JournalInstance.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <pwd.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char kJournalSuffix[] = ".krvj";
constexpr const char kLockSuffix[] = ".lock";
constexpr std::size_t kNameLength = 16;
constexpr unsigned kMaxNameAttempts = 20;

bool EndsWith(const std::string& str, const std::string& suffix)
{
    return str.size() >= suffix.size() && str.compare(str.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only names this program makes: anything else in the folder is not ours.
bool IsInstanceName(const std::string& name)
{
    return name.size() == kNameLength
           && std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewName()
{
    static thread_local std::mt19937_64 s_random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t v = s_random();
    std::string name(kNameLength, '0');
    for (char& c : name) {
        c = kDigits[v & 15];
        v >>= 4;
    }
    return name;
}

// Every missing folder of the path, private to the user as the state folder is.
bool MakeFolders(const std::string& strFolder)
{
    for (std::size_t slash = strFolder.find('/', 1);; slash = strFolder.find('/', slash + 1)) {
        const std::string part = strFolder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) == 0)
            ::chmod(part.c_str(), 0700);   // whatever the umask took away
        else if (errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return true;
}

// Only a folder of this user that nobody else may write to: another could put
// or swap files there, a copy naming a file of theirs among them.
bool IsPrivateFolder(int fd)
{
    struct stat st{};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsOwnFile(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

void SayNotPrivate(const std::string& strFolder)
{
    static std::atomic<bool> s_bSaid{false};
    if (!s_bSaid.exchange(true))
        std::fprintf(stderr, "karvo: %s is not a folder of this user alone; no recovery copy is kept\n",
                     strFolder.c_str());
}

// The journal folder opened, checked with the state folder it is in; made
// (0700) when missing and bCreate. -1 when it cannot be used.
int OpenPrivateFolder(const std::string& strFolder, bool bCreate)
{
    const std::size_t slash = strFolder.find_last_of('/');
    if (strFolder.empty() || strFolder[0] != '/' || slash == std::string::npos || slash + 1 == strFolder.size())
        return -1;
    const std::string strParent = slash == 0 ? std::string("/") : strFolder.substr(0, slash);
    const std::string strLeaf = strFolder.substr(slash + 1);
    if (bCreate && !MakeFolders(strParent))
        return -1;
    // The state folder may be a link (to a folder of the user's elsewhere);
    // the journal folder in it may not.
    const int fdParent = ::open(strParent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdParent < 0)
        return -1;
    if (!IsPrivateFolder(fdParent)) {
        ::close(fdParent);
        SayNotPrivate(strParent);
        return -1;
    }
    const int nFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(fdParent, strLeaf.c_str(), nFlags);
    if (fd < 0 && errno == ENOENT && bCreate && ::mkdirat(fdParent, strLeaf.c_str(), 0700) == 0) {
        fd = ::openat(fdParent, strLeaf.c_str(), nFlags);
        if (fd >= 0)
            ::fchmod(fd, 0700);
    }
    const int nError = errno;
    ::close(fdParent);
    if (fd < 0) {
        if (nError == ELOOP || nError == ENOTDIR)
            SayNotPrivate(strFolder);
        return -1;
    }
    if (!IsPrivateFolder(fd)) {
        ::close(fd);
        SayNotPrivate(strFolder);
        return -1;
    }
    return fd;
}

bool SameFile(int fd, int fdFolder, const std::string& strName)
{
    struct stat a{}, b{};
    return ::fstat(fd, &a) == 0 && ::fstatat(fdFolder, strName.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file of the user's alone, made in the folder under a name nobody has.
int CreateOwnFile(int fdFolder, const std::string& strName, int nAccess)
{
    const int fd = ::openat(fdFolder, strName.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | nAccess, 0600);
    if (fd >= 0)
        ::fchmod(fd, 0600);   // whatever the umask took away
    return fd;
}

// The lock file of strName made under a hidden name and locked there first, then
// given its name: nobody ever finds it unlocked. -1 when the name is taken.
int MakeLockedLock(int fdFolder, const std::string& strName)
{
    const std::string strFinal = strName + kLockSuffix;
    const std::string strTemp = "." + strName + kLockSuffix + ".new";
    int fd = CreateOwnFile(fdFolder, strTemp, O_RDWR);
    if (fd < 0 && errno == EEXIST) {
        // Left by a start killed in these few steps; its name is checked below.
        ::unlinkat(fdFolder, strTemp.c_str(), 0);
        fd = CreateOwnFile(fdFolder, strTemp, O_RDWR);
    }
    if (fd < 0)
        return -1;
    const bool bOk = ::flock(fd, LOCK_EX | LOCK_NB) == 0
                     && ::linkat(fdFolder, strTemp.c_str(), fdFolder, strFinal.c_str(), 0) == 0;
    const int nError = errno;
    // Another start may have put its own file under the hidden name meanwhile.
    const bool bOurs = bOk && SameFile(fd, fdFolder, strFinal);
    if (SameFile(fd, fdFolder, strTemp))
        ::unlinkat(fdFolder, strTemp.c_str(), 0);
    if (!bOurs) {
        ::close(fd);
        errno = bOk ? EEXIST : nError;   // EEXIST: the name is taken
        return -1;
    }
    return fd;
}

} // namespace

std::string JournalFolderFor(const std::string& strProgramName)
{
    const char* pszState = std::getenv("XDG_STATE_HOME");
    if (pszState && pszState[0] == '/')
        return std::string(pszState) + "/" + strProgramName;
    const char* pszHome = std::getenv("HOME");
    std::string home = pszHome ? pszHome : "";
    if (home.empty() || home[0] != '/') {
        const struct passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "";
    }
    if (home.empty() || home[0] != '/')
        return {};
    return home + "/.local/state/" + strProgramName;
}

CJournalInstance::CJournalInstance(int fdFolder, std::string strFolder, std::string strName, int fdLock)
    : m_fdFolder(fdFolder)
    , m_strFolder(std::move(strFolder))
    , m_strName(std::move(strName))
    , m_strJournal(m_strFolder + "/" + m_strName + kJournalSuffix)
    , m_fdLock(fdLock)
{
    struct stat st{};
    if (::fstatat(m_fdFolder, FileName(kJournalSuffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        m_modified = st.st_mtim;
}

CJournalInstance::CJournalInstance(CJournalInstance&& other) noexcept
    : m_fdFolder(std::exchange(other.m_fdFolder, -1))
    , m_strFolder(std::move(other.m_strFolder))
    , m_strName(std::move(other.m_strName))
    , m_strJournal(std::move(other.m_strJournal))
    , m_fdLock(std::exchange(other.m_fdLock, -1))
    , m_modified(other.m_modified)
{
}

CJournalInstance& CJournalInstance::operator=(CJournalInstance&& other) noexcept
{
    if (this != &other) {
        End(false);
        m_fdFolder = std::exchange(other.m_fdFolder, -1);
        m_strFolder = std::move(other.m_strFolder);
        m_strName = std::move(other.m_strName);
        m_strJournal = std::move(other.m_strJournal);
        m_fdLock = std::exchange(other.m_fdLock, -1);
        m_modified = other.m_modified;
    }
    return *this;
}

CJournalInstance::~CJournalInstance()
{
    End(false);
}

std::optional<CJournalInstance> CJournalInstance::Create(const std::string& strFolder)
{
    const int fdFolder = OpenPrivateFolder(strFolder, true);
    if (fdFolder < 0)
        return std::nullopt;
    for (unsigned i = 0; i < kMaxNameAttempts; ++i) {
        std::string name = NewName();
        const int fd = MakeLockedLock(fdFolder, name);
        if (fd >= 0)
            return CJournalInstance(fdFolder, strFolder, std::move(name), fd);
        if (errno != EEXIST)
            break;
    }
    ::close(fdFolder);
    return std::nullopt;
}

std::optional<CJournalInstance> CJournalInstance::Claim(int fdFolder, const std::string& strFolder,
                                                        const std::string& strName)
{
    const std::string strLock = strName + kLockSuffix;
    int fd = ::openat(fdFolder, strLock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        fd = errno == ENOENT ? MakeLockedLock(fdFolder, strName) : -1;
    } else {
        struct stat st{};
        // Another user's lock is theirs; held by a running program, or removed by one that just ended.
        if (::fstat(fd, &st) != 0 || !IsOwnFile(st) || ::flock(fd, LOCK_EX | LOCK_NB) != 0
            || !SameFile(fd, fdFolder, strLock)) {
            ::close(fd);
            fd = -1;
        }
    }
    const int fdOwn = fd < 0 ? -1 : ::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0);
    if (fdOwn < 0) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    return CJournalInstance(fdOwn, strFolder, strName, fd);
}

std::vector<CJournalInstance> CJournalInstance::ClaimOrphans(const std::string& strFolder)
{
    std::vector<CJournalInstance> claims;
    const int fdFolder = OpenPrivateFolder(strFolder, false);
    if (fdFolder < 0)
        return claims;
    const int fdList = ::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0);
    DIR* pDir = fdList < 0 ? nullptr : ::fdopendir(fdList);
    if (!pDir) {
        if (fdList >= 0)
            ::close(fdList);
        ::close(fdFolder);
        return claims;
    }
    std::vector<std::string> journals, locks;
    while (const struct dirent* pEntry = ::readdir(pDir)) {
        const std::string name = pEntry->d_name;
        for (auto [suffix, pList] : {std::pair{std::string(kJournalSuffix), &journals}, std::pair{std::string(kLockSuffix), &locks}})
            if (EndsWith(name, suffix) && IsInstanceName(name.substr(0, name.size() - suffix.size())))
                pList->push_back(name.substr(0, name.size() - suffix.size()));
    }
    ::closedir(pDir);

    for (const std::string& name : journals) {
        struct stat st{};
        const std::string strJournal = name + kJournalSuffix;
        const bool bThere = ::fstatat(fdFolder, strJournal.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (bThere && st.st_uid != ::geteuid())
            continue;   // another user's: never offered, never touched
        std::optional<CJournalInstance> claim = Claim(fdFolder, strFolder, name);
        if (claim && ::fstatat(fdFolder, strJournal.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && IsOwnFile(st))
            claims.push_back(std::move(*claim));
        else if (claim)
            claim->Discard();   // its program removed the journal as it ended (or a link stands there)
    }
    // A program that was killed after it had removed its journal left its lock.
    for (const std::string& name : locks) {
        if (std::find(journals.begin(), journals.end(), name) != journals.end())
            continue;
        std::optional<CJournalInstance> claim = Claim(fdFolder, strFolder, name);
        struct stat st{};
        if (claim && ::fstatat(fdFolder, (name + kJournalSuffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0
            && errno == ENOENT)
            claim->Discard();
    }
    ::close(fdFolder);
    std::sort(claims.begin(), claims.end(), [](const CJournalInstance& a, const CJournalInstance& b) {
        return a.m_modified.tv_sec != b.m_modified.tv_sec ? a.m_modified.tv_sec > b.m_modified.tv_sec
                                                          : a.m_modified.tv_nsec > b.m_modified.tv_nsec;
    });
    return claims;
}

std::optional<std::vector<std::uint8_t>> CJournalInstance::ReadJournal() const
{
    if (m_fdFolder < 0)
        return std::nullopt;
    const int fd = ::openat(m_fdFolder, FileName(kJournalSuffix).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        if (::fstat(fd, &st) == 0 && IsOwnFile(st)) {
            std::vector<std::uint8_t> data(static_cast<std::size_t>(st.st_size));
            std::size_t nRead = 0;
            while (nRead < data.size()) {
                const ssize_t k = ::read(fd, data.data() + nRead, data.size() - nRead);
                if (k < 0 && errno == EINTR)
                    continue;
                if (k <= 0)
                    break;
                nRead += static_cast<std::size_t>(k);
            }
            if (nRead == data.size())
                bytes = std::move(data);
        }
    } catch (const std::bad_alloc&) {
        // Not read: as a journal that cannot be.
    }
    ::close(fd);
    return bytes;
}

bool CJournalInstance::HasJournal() const
{
    struct stat st{};
    return m_fdFolder >= 0 && ::fstatat(m_fdFolder, FileName(kJournalSuffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool CJournalInstance::RemoveJournal() const
{
    return m_fdFolder < 0 || ::unlinkat(m_fdFolder, FileName(kJournalSuffix).c_str(), 0) == 0 || errno == ENOENT;
}

void CJournalInstance::Discard()
{
    RemoveJournal();
    DropReplacement();
    End(true);
}

void CJournalInstance::SetAside()
{
    if (m_fdFolder >= 0) {
        const std::string strBase = FileName(kJournalSuffix) + ".unreadable";
        std::string strAside = strBase;
        struct stat st{};
        for (int n = 2; ::fstatat(m_fdFolder, strAside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0; ++n)
            strAside = strBase + "-" + std::to_string(n);
        ::renameat(m_fdFolder, FileName(kJournalSuffix).c_str(), m_fdFolder, strAside.c_str());
        DropReplacement();
    }
    End(true);
}

int CJournalInstance::OpenReplacement()
{
    if (m_fdFolder < 0) {
        errno = EBADF;
        return -1;
    }
    DropReplacement();   // what a killed write left
    return CreateOwnFile(m_fdFolder, "." + FileName(kJournalSuffix) + ".new", O_WRONLY);
}

bool CJournalInstance::PutReplacementInPlace()
{
    if (m_fdFolder < 0
        || ::renameat(m_fdFolder, ("." + FileName(kJournalSuffix) + ".new").c_str(), m_fdFolder,
                      FileName(kJournalSuffix).c_str()) != 0)
        return false;
    ::fsync(m_fdFolder);   // the new name on disk too, against a power cut
    return true;
}

void CJournalInstance::DropReplacement() noexcept
{
    if (m_fdFolder >= 0)
        ::unlinkat(m_fdFolder, ("." + FileName(kJournalSuffix) + ".new").c_str(), 0);
}

bool CJournalInstance::IsJournal(int fd) const
{
    return m_fdFolder >= 0 && SameFile(fd, m_fdFolder, FileName(kJournalSuffix));
}

void CJournalInstance::End(bool bRemoveLock) noexcept
{
    if (m_fdLock >= 0) {
        // Removed while still held, so no other start meets it half-gone.
        if (bRemoveLock && m_fdFolder >= 0)
            ::unlinkat(m_fdFolder, FileName(kLockSuffix).c_str(), 0);
        ::close(std::exchange(m_fdLock, -1));
    }
    if (m_fdFolder >= 0)
        ::close(std::exchange(m_fdFolder, -1));
}
