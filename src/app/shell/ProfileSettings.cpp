#include "app/shell/ProfileSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

const char kSettingsSection[] = "Settings";
const char kPreviewPages[] = "PreviewPages";
// Print preview shows one page or two side by side.
constexpr int kMaxPreviewPages = 2;

// Missing is fine (the defaults, and the file is made on writing); anything
// but a regular file under the name is not to be opened.
bool UsableSettingsFile(const QString& strPath)
{
    struct stat st {};
    if (stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return true;
    return S_ISREG(st.st_mode);
}

} // namespace

CProfileSettings::CProfileSettings()
    : m_pSettings(nullptr)
    , m_strFileName(UserFileName())
{
    // QSettings reads its file as it is made, so the check comes first. The
    // file is the one Qt's native format uses for these names on Linux.
    if (UsableSettingsFile(m_strFileName)) {
        m_pOwnSettings = std::make_unique<QSettings>(m_strFileName, QSettings::IniFormat);
        m_pSettings = m_pOwnSettings.get();
    }
    m_recentFiles.SetChangedHandler([this](const CRecentFileChange& change) { WriteRecentFiles(&change); });
}

CProfileSettings::CProfileSettings(QSettings& settings)
    : m_pSettings(&settings)
    , m_strFileName(settings.fileName())
{
    m_recentFiles.SetChangedHandler([this](const CRecentFileChange& change) { WriteRecentFiles(&change); });
}

CProfileSettings::~CProfileSettings() = default;

QString CProfileSettings::UserFileName()
{
    return QStringLiteral("%1/%2/%3.conf")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             QLatin1String(kOrganization), QLatin1String(kApplication));
}

void CProfileSettings::LoadStdProfileSettings()
{
    if (!m_pSettings)
        return;
    m_recentFiles.ReadList(*m_pSettings);
    bool bOk = false;
    const int n = m_pSettings->value(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPages))
                      .toInt(&bOk);
    // A hand-edited value out of range means "let the preview decide".
    m_nNumPreviewPages = bOk && n >= 0 && n <= kMaxPreviewPages ? n : 0;
}

bool CProfileSettings::SaveStdProfileSettings()
{
    if (m_bRemoved || !m_pSettings)
        return true;
    WriteRecentFiles(nullptr);
    if (m_nNumPreviewPages != 0) {
        m_pSettings->setValue(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPages),
                              m_nNumPreviewPages);
    }
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}

void CProfileSettings::WriteRecentFiles(const CRecentFileChange* pChange)
{
    // At once: a kill, a crash or a logout must not lose the session's files.
    if (m_bRemoved || !m_pSettings)
        return;
    // Another running Karvo may have written the list since it was read here.
    // The file's list as it is now, with this change made to it, is the list:
    // written whole (nothing of an older list left beside it) and shown here.
    m_pSettings->sync();
    CRecentFileList onFile(m_recentFiles.GetSize());
    onFile.ReadList(*m_pSettings);
    if (pChange)
        onFile.Apply(*pChange);
    m_recentFiles.Adopt(onFile.Names());
    m_recentFiles.WriteList(*m_pSettings);
    m_pSettings->sync();
}

void CProfileSettings::RemoveProfile()
{
    m_bRemoved = true;
    if (!m_pSettings)
        return;
    m_pSettings->clear();
    m_pSettings->sync();
    const QString strFile = m_pSettings->fileName();
    if (!strFile.isEmpty()) {
        QFile::remove(strFile);
        QDir().rmdir(QFileInfo(strFile).absolutePath());   // only when nothing else is left there
    }
}

QString CProfileSettings::FileName() const
{
    return m_strFileName;
}
