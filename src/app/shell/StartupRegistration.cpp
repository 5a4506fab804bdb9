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

QStringList InstalledPrograms(const QStringList& dataFolders)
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
        QStringList candidates;
        if (program->contains(QLatin1Char('/'))) {
            candidates << *program;
        } else {
            // The name as the desktop's PATH finds it, and as installed beside
            // this data folder: a PATH without the games folder (root's, sudo's)
            // still finds the installed program.
            candidates << QStandardPaths::findExecutable(*program)
                       << QDir(strFolder).filePath(QStringLiteral(KARVO_PROGRAMDIR_FROM_DATADIR "/") + *program);
        }
        QStringList programs;
        for (const QString& strPath : candidates) {
            const QString strReal = strPath.isEmpty() ? QString() : QFileInfo(strPath).canonicalFilePath();
            if (!strReal.isEmpty() && !programs.contains(strReal))
                programs << strReal;
        }
        return programs;
    }
    return {};
}

RegistrationOutcome UpdateUserRegistration(const CShellRegistration& registration,
                                           const QStringList& dataFolders, bool bWaitForTools)
{
    const QString strProgram = QFileInfo(registration.ProgramPath()).canonicalFilePath();
    if (!strProgram.isEmpty() && InstalledPrograms(dataFolders).contains(strProgram)) {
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
