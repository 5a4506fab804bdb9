#include "app/shell/ProfileSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const char kSettingsSection[] = "Settings";
const char kPreviewPages[] = "PreviewPages";
// Print preview shows one page or two side by side.
constexpr int kMaxPreviewPages = 2;

} // namespace

CProfileSettings::CProfileSettings()
    : m_pOwnSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QLatin1String(kOrganization),
                                                 QLatin1String(kApplication)))
    , m_settings(*m_pOwnSettings)
{
}

CProfileSettings::CProfileSettings(QSettings& settings)
    : m_settings(settings)
{
}

CProfileSettings::~CProfileSettings() = default;

void CProfileSettings::LoadStdProfileSettings()
{
    m_recentFiles.ReadList(m_settings);
    bool bOk = false;
    const int n = m_settings.value(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPages))
                      .toInt(&bOk);
    // A hand-edited value out of range means "let the preview decide".
    m_nNumPreviewPages = bOk && n >= 0 && n <= kMaxPreviewPages ? n : 0;
}

bool CProfileSettings::SaveStdProfileSettings()
{
    if (m_bRemoved)
        return true;
    m_recentFiles.WriteList(m_settings);
    if (m_nNumPreviewPages != 0) {
        m_settings.setValue(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPages),
                            m_nNumPreviewPages);
    }
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

void CProfileSettings::RemoveProfile()
{
    m_bRemoved = true;
    m_settings.clear();
    m_settings.sync();
    const QString strFile = m_settings.fileName();
    if (!strFile.isEmpty()) {
        QFile::remove(strFile);
        QDir().rmdir(QFileInfo(strFile).absolutePath());   // only when nothing else is left there
    }
}

QString CProfileSettings::FileName() const
{
    return m_settings.fileName();
}
