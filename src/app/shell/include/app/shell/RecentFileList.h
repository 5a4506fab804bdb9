#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

// How many recent files the File menu lists.
constexpr int kRecentFileCount = 4;

// One change made to the list: a file put at the top, or an entry taken out.
struct CRecentFileChange
{
    enum class Kind { Added, Removed };
    Kind kind;
    QString strPath;   // absolute
};

// The most recently opened games, most recent first, as the File menu shows them.
class CRecentFileList
{
public:
    static constexpr int kMaxDisplayLength = 30;

    explicit CRecentFileList(int nSize = kRecentFileCount);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_arrNames.size()); }
    const QStringList& Names() const { return m_arrNames; }
    QString operator[](int nIndex) const { return m_arrNames.value(nIndex); }

    // Puts the file (made absolute) at the top; an entry already there moves up,
    // and the oldest falls off beyond the size.
    void Add(const QString& strPath);
    void Remove(int nIndex);
    // Removes the entry for a file that failed to open; false when it is not listed.
    bool Remove(const QString& strPath);

    // The entry as the menu shows it, at most kMaxDisplayLength characters: the
    // bare name for a file in strCurDir, "~" for the home folder, and the middle
    // of a long path replaced by "...".
    QString GetDisplayName(int nIndex, const QString& strCurDir, const QString& strHomeDir) const;
    // "&1 name" for the menu, with any "&" of the name shown as itself.
    QString GetMenuText(int nIndex, const QString& strCurDir, const QString& strHomeDir) const;

    // Called with the change after Add or Remove changed the list (not after
    // ReadList, Apply or Adopt).
    void SetChangedHandler(std::function<void(const CRecentFileChange&)> fnChanged)
    {
        m_fnChanged = std::move(fnChanged);
    }
    // The change made to this list, silently: how another copy of the list
    // (the one in the settings file) takes this one's change.
    void Apply(const CRecentFileChange& change);
    // Takes the names as they are (at most the size), silently.
    void Adopt(const QStringList& names);

    void ReadList(QSettings& settings);
    void WriteList(QSettings& settings) const;

private:
    void Changed(const QStringList& before, const CRecentFileChange& change) const;

    int m_nSize;
    QStringList m_arrNames;
    std::function<void(const CRecentFileChange&)> m_fnChanged;
};

// Shortens a path to nMax characters, always keeping at least the file name
// (itself shortened in its middle when it alone is too long).
QString AbbreviatePath(const QString& strPath, int nMax);
