#include "app/shell/StartupRegistration.h"

#include "app/shell/PackagingData.h"
#include "app/shell/ProgramTrust.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Desktop entries are small; anything larger is not one of ours.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

} // namespace

QStringList SystemDataFolders()
{
    const QString strDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    QStringList folders;
    for (const QString& strDir : strDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(strDir))
            folders << strDir;
    if (folders.isEmpty())
        folders << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
    return folders;
}

QString InstalledProgram(const QStringList& dataFolders)
{
    for (const QString& strFolder : dataFolders) {
        const QString strEntry = QDir(strFolder).filePath(CShellRegistration::DesktopFilePath());
        if (!QFileInfo::exists(strEntry))
            continue;
        // The first folder that has the entry is the one the desktop uses.
        QFile file(strEntry);
        if (!QFileInfo(strEntry).isFile() || QFileInfo(strEntry).size() > kMaxEntryBytes
            || !file.open(QIODevice::ReadOnly))
            return {};
        const std::optional<QString> program = DesktopEntryProgram(file.read(kMaxEntryBytes));
        if (!program)
            return {};
        const QString strPath = program->contains(QLatin1Char('/'))
                                    ? *program
                                    : QStandardPaths::findExecutable(*program);
        return strPath.isEmpty() ? QString() : QFileInfo(strPath).canonicalFilePath();
    }
    return {};
}

RegistrationOutcome UpdateUserRegistration(const CShellRegistration& registration,
                                           const QStringList& dataFolders, bool bWaitForTools)
{
    const QString strProgram = QFileInfo(registration.ProgramPath()).canonicalFilePath();
    if (!strProgram.isEmpty() && InstalledProgram(dataFolders) == strProgram) {
        // A per-user copy would hide the installed entry and outlive it.
        const bool bRemoved = registration.RemoveEarlierCopies([&strProgram](const QString& strNamed) {
            return QDir::isAbsolutePath(strNamed)
                   && (!QFileInfo::exists(strNamed) || QFileInfo(strNamed).canonicalFilePath() == strProgram);
        });
        if (bRemoved)
            registration.RefreshDatabases(bWaitForTools);
        return RegistrationOutcome::LeftToInstall;
    }
    if (!IsTrustedProgramPath(strProgram, geteuid()))
        return RegistrationOutcome::Untrusted;
    const CShellRegistration real(registration.DataHome(), strProgram);
    const bool bWritten = real.RegisterShellFileTypes();
    if (bWritten || real.DatabasesOutOfDate())
        real.RefreshDatabases(bWaitForTools);
    return bWritten ? RegistrationOutcome::Written : RegistrationOutcome::UpToDate;
}
