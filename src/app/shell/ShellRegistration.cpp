#include "app/shell/ShellRegistration.h"

#include "app/shell/PackagingData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {


QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteAtomically(const QString& strPath, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()))
        return false;
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size() || !file.flush())
        return false;
    return file.commit();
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
        if (ReadAll(strPath) == file.content && QFileInfo(strPath).isFile())
            continue;
        if (!WriteAtomically(strPath, file.content))
            break;
        bChanged = true;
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
        bRemoved = QFile::remove(home.filePath(file.strPath)) || bRemoved;
    return bRemoved;
}

void CShellRegistration::RefreshDatabases(bool bWait) const
{
    const QDir home(m_strDataHome);
    if (home.exists(QStringLiteral("mime/packages")))
        RunTool("update-mime-database", {home.filePath(QStringLiteral("mime"))}, bWait);
    if (home.exists(QStringLiteral("applications")))
        RunTool("update-desktop-database", {home.filePath(QStringLiteral("applications"))}, bWait);
}

QString DesktopExecArgument(const QString& strArg, bool bAlwaysQuote)
{
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool bQuote = bAlwaysQuote || strArg.isEmpty();
    for (QChar c : strArg)
        bQuote = bQuote || kReserved.contains(c);
    QString strOut;
    if (bQuote)
        strOut += QLatin1Char('"');
    for (QChar c : strArg) {
        if (c == QLatin1Char('%'))
            strOut += QLatin1Char('%');
        else if (bQuote && (c == QLatin1Char('"') || c == QLatin1Char('`')
                            || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            strOut += QLatin1Char('\\');
        strOut += c;
    }
    if (bQuote)
        strOut += QLatin1Char('"');
    return strOut;
}

QString DesktopStringValue(const QString& strValue)
{
    QString strOut;
    for (qsizetype i = 0; i < strValue.size(); ++i) {
        const QChar c = strValue[i];
        if (c == QLatin1Char('\\'))
            strOut += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            strOut += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            strOut += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            strOut += QLatin1String("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            strOut += QLatin1String("\\s");
        else
            strOut += c;
    }
    return strOut;
}
