#include "app/CommandActions.h"

#include "app/CommandTable.h"

#include <QAction>
#include <QList>

namespace {

// The item's text as the menu shows it. A label without a key text of its own
// gets an empty one: Qt would otherwise print the first key at its right, and
// the menus show no key that an item does not name itself.
QString MenuText(const char* pszText, bool bHasKeys)
{
    QString text = QString::fromUtf8(pszText);
    if (bHasKeys && !text.contains(QLatin1Char('\t')))
        text += QLatin1Char('\t');
    return text;
}

} // namespace

CCommandActions::CCommandActions(QObject* pOwner) : m_pOwner(pOwner)
{
    for (const CCommandRow& row : CommandRows()) {
        QList<QKeySequence> keys;
        for (QKeyCombination key : row.keys)
            if (key.key() != Qt::Key_unknown)
                keys.push_back(QKeySequence(key));
        if (!keys.isEmpty())
            Action(row.nID)->setShortcuts(keys);
    }
    for (const CMenuPopup& popup : MenuTree())
        for (const CMenuItem& item : popup.items)
            if (item.nID != 0) {
                QAction* pAction = Action(item.nID);
                pAction->setText(MenuText(item.pszText, !pAction->shortcuts().isEmpty()));
            }
    for (unsigned nID : ToolBarLayout())
        if (nID != 0)
            Action(nID);
}

QAction* CCommandActions::Action(unsigned nID)
{
    if (QAction* pAction = Find(nID))
        return pAction;
    return Make(nID);
}

QAction* CCommandActions::Find(unsigned nID) const
{
    const auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CCommandActions::Make(unsigned nID)
{
    auto* pAction = new QAction(m_pOwner);
    pAction->setData(nID);
    pAction->setStatusTip(CommandPrompt(nID));
    pAction->setToolTip(CommandTooltip(nID));
    // The tool bar's image stays on the button; menus show none.
    pAction->setIconVisibleInMenu(false);
    pAction->setShortcutContext(Qt::WindowShortcut);
    pAction->setAutoRepeat(false);
    m_actions.emplace(nID, pAction);
    return pAction;
}
