#include "framework/qt/CmdTarget.h"

#include <algorithm>

bool CCmdTarget::OnCmdMsg(unsigned nID)
{
    const auto it = m_handlers.find(nID);
    if (it == m_handlers.end())
        return false;
    it->second();
    return true;
}

std::optional<bool> CCmdTarget::OnUpdateCmdUI(unsigned nID) const
{
    const auto it = m_updates.find(nID);
    if (it == m_updates.end())
        return std::nullopt;
    return it->second();
}

std::optional<bool> CCmdTarget::OnUpdateCheck(unsigned nID) const
{
    const auto it = m_checks.find(nID);
    if (it == m_checks.end())
        return std::nullopt;
    return it->second();
}

void CCmdTarget::MapCommand(unsigned nID, std::function<void()> fnHandler)
{
    m_handlers[nID] = std::move(fnHandler);
}

void CCmdTarget::MapUpdate(unsigned nID, std::function<bool()> fnEnabled)
{
    m_updates[nID] = std::move(fnEnabled);
}

void CCmdTarget::MapCheck(unsigned nID, std::function<bool()> fnChecked)
{
    m_checks[nID] = std::move(fnChecked);
}

CCommandRoute::CCommandRoute(std::initializer_list<CCmdTarget*> targets)
    : CCommandRoute(std::vector<CCmdTarget*>(targets))
{
}

CCommandRoute::CCommandRoute(std::vector<CCmdTarget*> targets) : m_targets(std::move(targets))
{
    std::erase(m_targets, nullptr);
}

bool CCommandRoute::IsEnabled(unsigned nID) const
{
    for (const CCmdTarget* pTarget : m_targets)
        if (const auto enabled = pTarget->OnUpdateCmdUI(nID))
            return *enabled;
    return std::any_of(m_targets.begin(), m_targets.end(),
                       [nID](const CCmdTarget* pTarget) { return pTarget->HasHandler(nID); });
}

bool CCommandRoute::IsChecked(unsigned nID) const
{
    for (const CCmdTarget* pTarget : m_targets)
        if (const auto checked = pTarget->OnUpdateCheck(nID))
            return *checked;
    return false;
}

bool CCommandRoute::Execute(unsigned nID) const
{
    if (!IsEnabled(nID))
        return false;
    for (CCmdTarget* pTarget : m_targets)
        if (pTarget->OnCmdMsg(nID))
            return true;
    return false;
}
