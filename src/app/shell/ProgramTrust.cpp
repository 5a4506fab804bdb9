#include "app/shell/ProgramTrust.h"

#include <QFile>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool OwnedAndClosed(const std::string& strPath, uid_t nUid, bool bFolder)
{
    struct stat st {};
    if (lstat(strPath.c_str(), &st) != 0)
        return false;
    const bool bKind = bFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    return bKind && (st.st_uid == nUid || st.st_uid == 0) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

bool IsTrustedProgramPath(const QString& strPath, uid_t nUid)
{
    if (strPath.isEmpty())
        return false;
    char szReal[PATH_MAX];
    if (!realpath(QFile::encodeName(strPath).constData(), szReal))
        return false;
    // The real path has no links left, so each of its folders is what a
    // lookup of the path walks through.
    std::string strReal(szReal);
    if (!OwnedAndClosed(strReal, nUid, false))
        return false;
    while (strReal.size() > 1) {
        const std::size_t nSlash = strReal.rfind('/');
        strReal.resize(nSlash == 0 ? 1 : nSlash);
        if (!OwnedAndClosed(strReal, nUid, true))
            return false;
    }
    return true;
}
