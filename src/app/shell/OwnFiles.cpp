#include "app/shell/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OwnFileState StateOf(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() ? OwnFileState::Own : OwnFileState::Held;
}

OwnFileState StateAt(int nDirFd, const QByteArray& name)
{
    struct stat st {};
    if (fstatat(nDirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? OwnFileState::Missing : OwnFileState::Held;
    return StateOf(st);
}

bool WriteAll(int fd, const QByteArray& content)
{
    const char* p = content.constData();
    qsizetype nLeft = content.size();
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(nLeft));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        nLeft -= n;
    }
    return true;
}

// A folder kept open for the length of one write, so that the checks and the
// rename all happen in the same folder.
class CFolder
{
public:
    explicit CFolder(const QString& strPath)
        : m_fd(::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~CFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

OwnFileState StateOfOwnFile(const QString& strPath)
{
    struct stat st {};
    if (lstat(QFile::encodeName(strPath).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OwnFileState::Missing : OwnFileState::Held;
    return StateOf(st);
}

std::optional<QByteArray> ReadOwnFile(const QString& strPath, qint64 nMaxBytes)
{
    // O_NONBLOCK: a pipe of that name must not hold us up before fstat refuses it.
    const int fd = ::open(QFile::encodeName(strPath).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    struct stat st {};
    bool bOk = fstat(fd, &st) == 0 && StateOf(st) == OwnFileState::Own && st.st_size <= nMaxBytes;
    if (bOk) {
        content.resize(static_cast<qsizetype>(st.st_size));
        qsizetype nRead = 0;
        while (bOk && nRead < content.size()) {
            const ssize_t n = ::read(fd, content.data() + nRead, static_cast<size_t>(content.size() - nRead));
            if (n < 0 && errno == EINTR)
                continue;
            bOk = n > 0;
            nRead += bOk ? n : 0;
        }
    }
    ::close(fd);
    if (!bOk)
        return std::nullopt;
    return content;
}

WriteResult WriteOwnFile(const QString& strPath, const QByteArray& content)
{
    const QFileInfo info(strPath);
    if (!QDir().mkpath(info.absolutePath()))
        return WriteResult::Failed;
    const CFolder folder(info.absolutePath());
    if (folder.Fd() < 0)
        return WriteResult::Failed;
    const QByteArray name = QFile::encodeName(info.fileName());
    if (StateAt(folder.Fd(), name) == OwnFileState::Held)
        return WriteResult::LeftAlone;

    QByteArray temp;
    int fd = -1;
    for (int nAttempt = 0; fd < 0 && nAttempt < 16; ++nAttempt) {
        temp = "." + name + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd = ::openat(folder.Fd(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return WriteResult::Failed;
    }
    if (fd < 0)
        return WriteResult::Failed;
    const bool bWritten = WriteAll(fd, content) && ::fsync(fd) == 0;
    const bool bClosed = ::close(fd) == 0;
    // Checked once more just before the rename: rename replaces a name and
    // never writes through it, but a name taken meanwhile is still not ours.
    const OwnFileState state = StateAt(folder.Fd(), name);
    if (bWritten && bClosed && state != OwnFileState::Held
        && ::renameat(folder.Fd(), temp.constData(), folder.Fd(), name.constData()) == 0)
        return WriteResult::Written;
    ::unlinkat(folder.Fd(), temp.constData(), 0);
    return state == OwnFileState::Held ? WriteResult::LeftAlone : WriteResult::Failed;
}

bool RemoveOwnFile(const QString& strPath, const std::optional<QByteArray>& expected)
{
    if (StateOfOwnFile(strPath) != OwnFileState::Own)
        return false;
    if (expected && ReadOwnFile(strPath, expected->size()) != expected)
        return false;
    return ::unlink(QFile::encodeName(strPath).constData()) == 0;
}
