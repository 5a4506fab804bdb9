#include "app/shell/ShellRegistration.h"

#include "app/shell/OwnFiles.h"
#include "app/shell/PackagingData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// When the file at strPath was last changed, or nothing when it is not there.
std::optional<timespec> ChangeTime(const QString& strPath)
{
    struct stat st {};
    if (stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return std::nullopt;
    return st.st_mtim;
}

bool Older(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Runs a tool with its arguments, never through a shell.
void RunTool(const char* szTool, const QStringList& args, bool bWait)
{
    const QString strTool = QStandardPaths::findExecutable(QLatin1String(szTool));
    if (strTool.isEmpty())
        return;
    if (!bWait) {
        QProcess::startDetached(strTool, args);
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(strTool, args);
    process.waitForFinished(30000);
}

} // namespace

CShellRegistration::CShellRegistration(QString strDataHome, QString strProgramPath)
    : m_strDataHome(std::move(strDataHome))
    , m_strProgramPath(std::move(strProgramPath))
{
}

CShellRegistration CShellRegistration::ForCurrentUser()
{
    return CShellRegistration(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QCoreApplication::applicationFilePath());
}

std::vector<CRegistrationFile> CShellRegistration::Files() const
{
    QString strEntry = QString::fromUtf8(Packaging::kDesktopEntryTemplate);
    strEntry.replace(QLatin1String("@TRYEXEC@"), DesktopStringValue(m_strProgramPath));
    strEntry.replace(QLatin1String("@EXEC@"),
                     DesktopStringValue(DesktopExecArgument(m_strProgramPath, true)));
    // Named after the desktop id, as an installed copy is, so that the two
    // are one program to the desktop and the user's copy simply wins.
    const QString strId = QLatin1String(Packaging::kAppId);
    return {
        {QStringLiteral("mime/packages/%1.xml").arg(strId), QByteArray(Packaging::kMimePackage)},
        {QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(strId), QByteArray(Packaging::kAppIcon)},
        {QStringLiteral("icons/hicolor/scalable/mimetypes/%1.svg")
             .arg(QString::fromLatin1(kMimeType).replace(QLatin1Char('/'), QLatin1Char('-'))),
         QByteArray(Packaging::kDocumentIcon)},
        {DesktopFilePath(), strEntry.toUtf8()},
    };
}

QString CShellRegistration::DesktopFilePath()
{
    return QStringLiteral("applications/%1.desktop").arg(QLatin1String(Packaging::kAppId));
}

bool CShellRegistration::RegisterShellFileTypes() const
{
    if (m_strDataHome.isEmpty() || m_strProgramPath.isEmpty())
        return false;
    bool bChanged = false;
    const QDir home(m_strDataHome);
    for (const CRegistrationFile& file : Files()) {
        const QString strPath = home.filePath(file.strPath);
        if (ReadOwnFile(strPath, file.content.size()) == file.content)
            continue;
        const WriteResult result = WriteOwnFile(strPath, file.content);
        if (result == WriteResult::Failed)
            break;
        bChanged = bChanged || result == WriteResult::Written;
    }
    return bChanged;
}

bool CShellRegistration::UnregisterShellFileTypes() const
{
    if (m_strDataHome.isEmpty())
        return false;
    bool bRemoved = false;
    const QDir home(m_strDataHome);
    for (const CRegistrationFile& file : Files())
        bRemoved = RemoveOwnFile(home.filePath(file.strPath)) || bRemoved;
    return bRemoved;
}

bool CShellRegistration::RemoveEarlierCopies(const std::function<bool(const QString&)>& fnProgram) const
{
    if (m_strDataHome.isEmpty())
        return false;
    const QDir home(m_strDataHome);
    bool bRemoved = false;
    for (const CRegistrationFile& file : Files()) {
        const QString strPath = home.filePath(file.strPath);
        if (file.strPath != DesktopFilePath()) {
            bRemoved = RemoveOwnFile(strPath, file.content) || bRemoved;
            continue;
        }
        // The entry names the program it was written for; it is ours only
        // when it is, byte for byte, what would be written for that program.
        const std::optional<QByteArray> entry = ReadOwnFile(strPath);
        const std::optional<QString> program = entry ? DesktopEntryProgram(*entry) : std::nullopt;
        if (!program || !fnProgram(*program))
            continue;
        for (const CRegistrationFile& written : CShellRegistration(m_strDataHome, *program).Files())
            if (written.strPath == file.strPath && written.content == *entry)
                bRemoved = RemoveOwnFile(strPath, *entry) || bRemoved;
    }
    return bRemoved;
}

bool CShellRegistration::DatabasesOutOfDate() const
{
    const QDir home(m_strDataHome);
    const auto outOfDate = [&home](const QString& strSource, const char* szDatabase) {
        const std::optional<timespec> source = ChangeTime(home.filePath(strSource));
        const std::optional<timespec> database = ChangeTime(home.filePath(QLatin1String(szDatabase)));
        return source && (!database || Older(*database, *source));
    };
    const QString strMime = QStringLiteral("mime/packages/%1.xml").arg(QLatin1String(Packaging::kAppId));
    return outOfDate(strMime, "mime/mime.cache") || outOfDate(DesktopFilePath(), "applications/mimeinfo.cache");
}

void CShellRegistration::RefreshDatabases(bool bWait) const
{
    const QDir home(m_strDataHome);
    if (home.exists(QStringLiteral("mime/packages")))
        RunTool("update-mime-database", {home.filePath(QStringLiteral("mime"))}, bWait);
    if (home.exists(QStringLiteral("applications")))
        RunTool("update-desktop-database", {home.filePath(QStringLiteral("applications"))}, bWait);
}

std::optional<QString> DesktopEntryProgram(const QByteArray& entry)
{
    bool bMainGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('['))
            bMainGroup = line == "[Desktop Entry]";
        else if (bMainGroup && line.startsWith("Exec")) {
            const qsizetype nEquals = line.indexOf('=');
            if (nEquals > 0 && line.left(nEquals).trimmed() == "Exec")
                return DesktopExecProgram(QString::fromUtf8(line.mid(nEquals + 1).trimmed()));
        }
    }
    return std::nullopt;
}
