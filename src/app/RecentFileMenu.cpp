#include "app/RecentFileMenu.h"

#include "app/CommandActions.h"
#include "framework/qt/StandardCommands.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

constexpr std::size_t kSlots = StdCmd::FileMruLast - StdCmd::FileMru1 + 1;

} // namespace

CRecentFileMenu::CRecentFileMenu(QMenu* pMenu, CCommandActions& actions, std::function<void(QAction*)> fnNewItem)
    : m_pMenu(pMenu), m_actions(actions), m_fnNewItem(std::move(fnNewItem))
{
    QAction* pPlaceholder = m_actions.Action(StdCmd::FileMru1);
    m_strPlaceholder = pPlaceholder->text();
    const QList<QAction*> items = m_pMenu->actions();
    m_pEnd = items.at(items.indexOf(pPlaceholder) + 1);
    m_items.push_back(pPlaceholder);
}

void CRecentFileMenu::SetFiles(const QStringList& texts)
{
    for (QAction* pAction : m_items)
        m_pMenu->removeAction(pAction);
    m_items.clear();
    m_nFiles = std::min(static_cast<std::size_t>(texts.size()), kSlots);
    if (m_nFiles == 0)
        m_pMenu->insertAction(m_pEnd, Item(StdCmd::FileMru1, m_strPlaceholder));
    for (std::size_t i = 0; i < m_nFiles; ++i)
        m_pMenu->insertAction(m_pEnd, Item(StdCmd::FileMru1 + static_cast<unsigned>(i),
                                           texts[static_cast<qsizetype>(i)]));
}

QAction* CRecentFileMenu::Item(unsigned nID, const QString& text)
{
    const bool bNew = m_actions.Find(nID) == nullptr;
    QAction* pAction = m_actions.Action(nID);
    if (bNew && m_fnNewItem)
        m_fnNewItem(pAction);
    pAction->setText(text);
    m_items.push_back(pAction);
    return pAction;
}

QStringList CRecentFileMenu::Files() const
{
    QStringList texts;
    for (std::size_t i = 0; i < m_nFiles; ++i)
        texts.push_back(m_items[i]->text());
    return texts;
}

std::optional<bool> CRecentFileMenu::SlotEnabled(unsigned nID) const
{
    if (nID < StdCmd::FileMru1 || nID > StdCmd::FileMruLast)
        return std::nullopt;
    return nID - StdCmd::FileMru1 < m_nFiles;
}
