#pragma once

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CCommandActions;
class QAction;
class QMenu;

// The recent files' group of the File menu: one item per file, issuing 57616
// and up, between the separators around the placeholder "最近文件", which
// stands greyed while there are none. It alone decides whether a slot is
// enabled: while it lists a file there.
class CRecentFileMenu
{
public:
    // pMenu already holds the placeholder's action followed by a separator.
    // fnNewItem is handed each slot's action when it is first made, to wire
    // it as the menu's other items are.
    CRecentFileMenu(QMenu* pMenu, CCommandActions& actions, std::function<void(QAction*)> fnNewItem);

    // One item per text (already numbered, "&1 game.krv"), as many as there
    // are slots; none leaves the placeholder.
    void SetFiles(const QStringList& texts);
    // The texts of the files listed now.
    QStringList Files() const;

    // For a recent-file slot: whether it lists a file. No answer for any other command.
    std::optional<bool> SlotEnabled(unsigned nID) const;

private:
    QAction* Item(unsigned nID, const QString& text);

    QMenu* m_pMenu;
    CCommandActions& m_actions;
    std::function<void(QAction*)> m_fnNewItem;
    QString m_strPlaceholder;
    QAction* m_pEnd;                  // the separator after the group
    std::vector<QAction*> m_items;    // in the menu now, the placeholder among them
    std::size_t m_nFiles = 0;
};
