#pragma once

#include <QObject>

#include <map>

class QAction;

// One QAction per command, made from the command table: the menu item and the
// tool-bar button of a command share it, and it carries the command's menu
// text, its keys, its prompt (status tip) and its tool tip. The identifier is
// the action's data.
class CCommandActions
{
public:
    // The actions are children of pOwner, whose window their keys act in.
    explicit CCommandActions(QObject* pOwner);

    // The action of nID; made on first use for a command the table does not
    // name (the numbered recent files).
    QAction* Action(unsigned nID);
    // Null when nID has no action yet.
    QAction* Find(unsigned nID) const;

    const std::map<unsigned, QAction*>& All() const { return m_actions; }

private:
    QAction* Make(unsigned nID);

    QObject* m_pOwner;
    std::map<unsigned, QAction*> m_actions;
};
