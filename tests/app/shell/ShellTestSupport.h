#pragma once

// Files and folders for the shell tests.
#include "app/shell/ProgramTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace ShellTest {

inline QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString& strPath, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A stand-in program: a script that does nothing, mode 755.
inline bool WriteProgram(const QString& strPath)
{
    return WriteFile(strPath, "#!/bin/sh\n")
           && QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                 | QFile::ExeOther);
}

// A temporary folder that only this user can write, all the way up: beside
// the test program or in the home folder. /tmp is open to everyone, so
// programs in it are never trusted. Null when neither place is such a folder.
inline std::unique_ptr<QTemporaryDir> TrustedTempDir()
{
    for (const QString& strBase : {QCoreApplication::applicationDirPath(), QDir::homePath()}) {
        auto pDir = std::make_unique<QTemporaryDir>(strBase + "/karvo-test-XXXXXX");
        const QString strProbe = pDir->filePath("probe");
        if (pDir->isValid() && WriteProgram(strProbe) && IsTrustedProgramPath(strProbe, geteuid()))
            return pDir;
    }
    return nullptr;
}

} // namespace ShellTest
