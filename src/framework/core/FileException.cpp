#include "framework/core/FileException.h"

#include "framework/core/PathNames.h"
#include "framework/core/StandardTexts.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

// "No such file" says nothing of which part is missing; a missing folder makes
// the path itself invalid.
bool FolderIsMissing(const std::string& strPath)
{
    struct stat st{};
    if (::stat(FolderOf(strPath).c_str(), &st) == 0)
        return !S_ISDIR(st.st_mode);
    return errno == ENOENT || errno == ENOTDIR;
}

} // namespace

CFileException::CFileException(Cause cause, int nOsError, std::string strFileName)
    : m_cause(cause), m_lOsError(nOsError), m_strFileName(std::move(strFileName))
{
}

CFileException CFileException::FromErrno(int nErrno, std::string strFileName)
{
    return CFileException(CauseFromErrno(nErrno), nErrno, std::move(strFileName));
}

CFileException CFileException::FromErrnoAt(int nErrno, std::string strFileName)
{
    CFileException e = FromErrno(nErrno, std::move(strFileName));
    if (e.m_cause == fileNotFound && FolderIsMissing(e.m_strFileName))
        e.m_cause = badPath;
    return e;
}

CFileException::Cause CFileException::CauseFromErrno(int nErrno)
{
    switch (nErrno) {
    case ENOENT:
        return fileNotFound;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case EIO:
        return hardIO;
    case EBUSY:
        return sharingViolation;
    case ENOLCK:
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return generic;
    }
}

unsigned CFileException::MessageId() const
{
    switch (m_cause) {
    case fileNotFound: return AfxStr::FileNotFound;
    case badPath: return AfxStr::FileBadPath;
    case tooManyOpenFiles: return AfxStr::FileTooManyOpen;
    case accessDenied: return AfxStr::FileAccessDenied;
    case invalidFile: return AfxStr::FileInvalid;
    case directoryFull: return AfxStr::FileDirectoryFull;
    case hardIO: return AfxStr::FileHardIO;
    case sharingViolation: return AfxStr::FileSharingViolation;
    case lockViolation: return AfxStr::FileLockViolation;
    case diskFull: return AfxStr::FileDiskFull;
    case generic: break;
    }
    return AfxStr::FileGeneric;
}

std::string CFileException::GetErrorMessage() const
{
    return FormatString(MessageId(), m_strFileName);
}

unsigned CArchiveException::MessageId() const
{
    return m_cause == endOfFile ? AfxStr::UnexpectedFileFormat : AfxStr::FailedToOpenDoc;
}
