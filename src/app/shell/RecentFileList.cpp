#include "app/shell/RecentFileList.h"

#include "framework/core/PathNames.h"
#include "framework/qtcore/PathText.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const char kSection[] = "Recent File List";
const char kEllipsis[] = "...";

QString FullPath(const QString& strPath)
{
    return PathToQString(FullPathOf(QStringToPath(strPath)));
}

// Names that are UTF-8 are stored as text, as they always were; the others
// as their bytes, which the settings file keeps exactly (as @ByteArray(...)).
QVariant StoredName(const QString& strName)
{
    const std::string bytes = QStringToPath(strName);
    if (QString::fromStdString(bytes) == strName)
        return strName;
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString ReadName(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return PathToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    return value.toString();
}

// Cuts the middle out of a name so that it keeps its start and its extension,
// counting characters, not UTF-16 units.
QString ElideMiddle(const QString& strName, int nMax)
{
    const QList<uint> chars = strName.toUcs4();
    const int nEllipsis = static_cast<int>(sizeof kEllipsis) - 1;
    if (chars.size() <= nMax)
        return strName;
    if (nMax <= nEllipsis)
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), nMax);
    const int nKeep = nMax - nEllipsis;
    const int nTail = nKeep / 2;
    const int nHead = nKeep - nTail;
    const auto* data = reinterpret_cast<const char32_t*>(chars.constData());
    return QString::fromUcs4(data, nHead) + QLatin1String(kEllipsis)
           + QString::fromUcs4(data + chars.size() - nTail, nTail);
}

int Length(const QString& s)
{
    return static_cast<int>(s.toUcs4().size());
}

} // namespace

CRecentFileList::CRecentFileList(int nSize)
    : m_nSize(nSize)
{
}

void CRecentFileList::Add(const QString& strPath)
{
    if (strPath.isEmpty())
        return;
    const QStringList before = m_arrNames;
    const CRecentFileChange change{CRecentFileChange::Kind::Added, FullPath(strPath)};
    Apply(change);
    Changed(before, change);
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount()) {
        const QStringList before = m_arrNames;
        const CRecentFileChange change{CRecentFileChange::Kind::Removed, m_arrNames[nIndex]};
        Apply(change);
        Changed(before, change);
    }
}

bool CRecentFileList::Remove(const QString& strPath)
{
    const QStringList before = m_arrNames;
    const CRecentFileChange change{CRecentFileChange::Kind::Removed, FullPath(strPath)};
    Apply(change);
    Changed(before, change);
    return before != m_arrNames;
}

void CRecentFileList::Apply(const CRecentFileChange& change)
{
    m_arrNames.removeAll(change.strPath);
    if (change.kind == CRecentFileChange::Kind::Added)
        m_arrNames.prepend(change.strPath);
    while (m_arrNames.size() > m_nSize)
        m_arrNames.removeLast();
}

void CRecentFileList::Adopt(const QStringList& names)
{
    m_arrNames = names.mid(0, m_nSize);
}

void CRecentFileList::Changed(const QStringList& before, const CRecentFileChange& change) const
{
    if (m_fnChanged && before != m_arrNames)
        m_fnChanged(change);
}

QString CRecentFileList::GetDisplayName(int nIndex, const QString& strCurDir,
                                        const QString& strHomeDir) const
{
    QString strName = PathForDisplay(m_arrNames.value(nIndex));
    if (strName.isEmpty())
        return strName;
    const QFileInfo info(strName);
    if (!strCurDir.isEmpty() && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(strCurDir))
        strName = info.fileName();
    else if (!strHomeDir.isEmpty()) {
        const QString strHome = QDir::cleanPath(strHomeDir);
        if (strHome != QLatin1String("/") && strName.startsWith(strHome + QLatin1Char('/')))
            strName = QLatin1Char('~') + strName.mid(strHome.size());
    }
    return AbbreviatePath(strName, kMaxDisplayLength);
}

QString CRecentFileList::GetMenuText(int nIndex, const QString& strCurDir,
                                     const QString& strHomeDir) const
{
    QString strName = GetDisplayName(nIndex, strCurDir, strHomeDir);
    strName.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QStringLiteral("&%1 %2").arg(nIndex + 1).arg(strName);
}

void CRecentFileList::ReadList(QSettings& settings)
{
    m_arrNames.clear();
    settings.beginGroup(QLatin1String(kSection));
    for (int i = 1; i <= m_nSize; ++i) {
        const QString strName = ReadName(settings.value(QStringLiteral("File%1").arg(i)));
        if (!strName.isEmpty() && !m_arrNames.contains(strName))
            m_arrNames.append(strName);
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const
{
    settings.beginGroup(QLatin1String(kSection));
    settings.remove(QString());   // entries beyond the list must not come back
    for (int i = 0; i < GetCount(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), StoredName(m_arrNames[i]));
    settings.endGroup();
}

QString AbbreviatePath(const QString& strPath, int nMax)
{
    if (Length(strPath) <= nMax)
        return strPath;
    const int nSlash = static_cast<int>(strPath.lastIndexOf(QLatin1Char('/')));
    const QString strName = nSlash < 0 ? strPath : strPath.mid(nSlash + 1);
    if (nSlash < 0)
        return ElideMiddle(strName, nMax);

    // Keep the root ("/" or "~/") and as many of the last folders as fit:
    // "/.../games/2017/match.krv".
    const QString strRoot = strPath.startsWith(QLatin1String("~/")) ? QStringLiteral("~/")
                            : strPath.startsWith(QLatin1Char('/')) ? QStringLiteral("/")
                                                                   : QString();
    const QString strPrefix = strRoot + QLatin1String(kEllipsis);
    QString strTail = QLatin1Char('/') + strName;
    if (Length(strPrefix + strTail) > nMax)
        return ElideMiddle(strName, nMax);
    const QStringList parts = strPath.mid(strRoot.size(), nSlash - strRoot.size())
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const QString strLonger = QLatin1Char('/') + parts[i] + strTail;
        if (Length(strPrefix + strLonger) > nMax)
            break;
        strTail = strLonger;
    }
    return strPrefix + strTail;
}
