#include "app/StatusBar.h"

#include "framework/qt/QtText.h"

#include <QLabel>

#include <algorithm>

CStatusBar::CStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setSizeGripEnabled(true);
}

bool CStatusBar::SetIndicators(std::span<const unsigned> ids)
{
    for (QLabel* pPane : m_panes)
        delete pPane;
    m_panes.clear();
    m_texts.clear();
    m_ids.assign(ids.begin(), ids.end());
    m_pMessagePane = nullptr;

    bool bAllFound = true;
    for (unsigned nID : m_ids) {
        auto* pPane = new QLabel(this);
        if (nID == 0) {
            m_pMessagePane = pPane;
            pPane->setMinimumWidth(0);
            addWidget(pPane, 1);
            m_texts.emplace_back();
        } else {
            m_texts.push_back(LoadQString(nID));
            bAllFound = bAllFound && !m_texts.back().isEmpty();
            // Sized for its text, so that switching it on and off moves nothing.
            pPane->setFrameShape(QFrame::Panel);
            pPane->setFrameShadow(QFrame::Sunken);
            pPane->setAlignment(Qt::AlignCenter);
            pPane->setMinimumWidth(pPane->fontMetrics().horizontalAdvance(m_texts.back()) + 12);
            pPane->setText(m_texts.back());
            addPermanentWidget(pPane);
        }
        m_panes.push_back(pPane);
    }
    return bAllFound;
}

void CStatusBar::SetMessageText(const QString& strText)
{
    if (m_pMessagePane && m_pMessagePane->text() != strText)
        m_pMessagePane->setText(strText);
}

QString CStatusBar::GetMessageText() const
{
    return m_pMessagePane ? m_pMessagePane->text() : QString();
}

QLabel* CStatusBar::PaneOf(unsigned nID) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), nID);
    return it == m_ids.end() ? nullptr : m_panes[static_cast<std::size_t>(it - m_ids.begin())];
}

QString CStatusBar::GetPaneText(unsigned nID) const
{
    const QLabel* pPane = PaneOf(nID);
    return pPane ? pPane->text() : QString();
}

void CStatusBar::SetPaneEnabled(unsigned nID, bool bEnabled)
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), nID);
    if (nID == 0 || it == m_ids.end())
        return;
    const auto index = static_cast<std::size_t>(it - m_ids.begin());
    const QString text = bEnabled ? m_texts[index] : QString();
    if (m_panes[index]->text() != text)
        m_panes[index]->setText(text);
}
