#include "framework/core/JournalInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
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
// Far above any journal the program writes (its record bound and two texts).
constexpr off_t kMaxJournalBytes = 64 << 20;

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
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st{};
    return ::stat(strFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SameFile(int fd, const std::string& strPath)
{
    struct stat a{}, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(strPath.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock file of strName made under a hidden name and locked there first, then
// given its name: nobody ever finds it unlocked. -1 when the name is taken.
int MakeLockedLock(const std::string& strFolder, const std::string& strName)
{
    const std::string strFinal = strFolder + "/" + strName + kLockSuffix;
    const std::string strTemp = strFolder + "/." + strName + kLockSuffix + ".new";
    const int fd = ::open(strTemp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const bool bOk = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::link(strTemp.c_str(), strFinal.c_str()) == 0;
    const int nError = errno;
    ::unlink(strTemp.c_str());
    if (!bOk) {
        ::close(fd);
        errno = nError;   // EEXIST: the name is taken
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

CJournalInstance::CJournalInstance(std::string strFolder, std::string strName, int fdLock)
    : m_strFolder(std::move(strFolder))
    , m_strName(std::move(strName))
    , m_strJournal(m_strFolder + "/" + m_strName + kJournalSuffix)
    , m_fdLock(fdLock)
{
    struct stat st{};
    if (::stat(m_strJournal.c_str(), &st) == 0)
        m_modified = st.st_mtim;
}

CJournalInstance::CJournalInstance(CJournalInstance&& other) noexcept
    : m_strFolder(std::move(other.m_strFolder))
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
    if (strFolder.empty() || strFolder[0] != '/' || !MakeFolders(strFolder))
        return std::nullopt;
    for (unsigned i = 0; i < kMaxNameAttempts; ++i) {
        std::string name = NewName();
        const int fd = MakeLockedLock(strFolder, name);
        if (fd >= 0)
            return CJournalInstance(strFolder, std::move(name), fd);
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CJournalInstance> CJournalInstance::Claim(const std::string& strFolder, const std::string& strName)
{
    const std::string strLock = strFolder + "/" + strName + kLockSuffix;
    int fd = ::open(strLock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        fd = errno == ENOENT ? MakeLockedLock(strFolder, strName) : -1;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(fd, strLock)) {
        // Held by a running program, or removed by one that just ended.
        ::close(fd);
        fd = -1;
    }
    if (fd < 0)
        return std::nullopt;
    return CJournalInstance(strFolder, strName, fd);
}

std::vector<CJournalInstance> CJournalInstance::ClaimOrphans(const std::string& strFolder)
{
    std::vector<CJournalInstance> claims;
    DIR* pDir = strFolder.empty() ? nullptr : ::opendir(strFolder.c_str());
    if (!pDir)
        return claims;
    std::vector<std::string> journals, locks;
    while (const struct dirent* pEntry = ::readdir(pDir)) {
        const std::string name = pEntry->d_name;
        for (auto [suffix, pList] : {std::pair{std::string(kJournalSuffix), &journals}, std::pair{std::string(kLockSuffix), &locks}})
            if (EndsWith(name, suffix) && IsInstanceName(name.substr(0, name.size() - suffix.size())))
                pList->push_back(name.substr(0, name.size() - suffix.size()));
    }
    ::closedir(pDir);

    for (const std::string& name : journals) {
        std::optional<CJournalInstance> claim = Claim(strFolder, name);
        struct stat st{};
        if (claim && ::lstat(claim->m_strJournal.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            claims.push_back(std::move(*claim));
        else if (claim)
            claim->Discard();   // its program removed the journal as it ended
    }
    // A program that was killed after it had removed its journal left its lock.
    for (const std::string& name : locks) {
        if (std::find(journals.begin(), journals.end(), name) != journals.end())
            continue;
        std::optional<CJournalInstance> claim = Claim(strFolder, name);
        struct stat st{};
        if (claim && ::lstat(claim->m_strJournal.c_str(), &st) != 0 && errno == ENOENT)
            claim->Discard();
    }
    std::sort(claims.begin(), claims.end(), [](const CJournalInstance& a, const CJournalInstance& b) {
        return a.m_modified.tv_sec != b.m_modified.tv_sec ? a.m_modified.tv_sec > b.m_modified.tv_sec
                                                          : a.m_modified.tv_nsec > b.m_modified.tv_nsec;
    });
    return claims;
}

std::optional<std::vector<std::uint8_t>> CJournalInstance::ReadJournal() const
{
    const int fd = ::open(m_strJournal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    std::optional<std::vector<std::uint8_t>> bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxJournalBytes) {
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
    ::close(fd);
    return bytes;
}

bool CJournalInstance::RemoveJournal() const
{
    return m_strJournal.empty() || ::unlink(m_strJournal.c_str()) == 0 || errno == ENOENT;
}

void CJournalInstance::Discard()
{
    RemoveJournal();
    End(true);
}

void CJournalInstance::SetAside()
{
    const std::string strBase = m_strJournal + ".unreadable";
    std::string strAside = strBase;
    struct stat st{};
    for (int n = 2; ::lstat(strAside.c_str(), &st) == 0; ++n)
        strAside = strBase + "-" + std::to_string(n);
    ::rename(m_strJournal.c_str(), strAside.c_str());
    End(true);
}

void CJournalInstance::End(bool bRemoveLock) noexcept
{
    if (m_fdLock < 0)
        return;
    // Removed while still held, so no other start meets it half-gone.
    if (bRemoveLock)
        ::unlink((m_strFolder + "/" + m_strName + kLockSuffix).c_str());
    ::close(std::exchange(m_fdLock, -1));
}
