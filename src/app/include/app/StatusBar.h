#pragma once

#include <QStatusBar>

#include <span>
#include <vector>

class QLabel;

// The status bar: a message pane that stretches, then one fixed pane per
// indicator. A pane is shown disabled by leaving it blank, as the lock keys
// are while they are off.
class CStatusBar : public QStatusBar
{
public:
    explicit CStatusBar(QWidget* pParent = nullptr);

    // Pane identifiers: 0 is the message pane, the others name their text in
    // the string table. False when an indicator has no text.
    bool SetIndicators(std::span<const unsigned> ids);
    std::span<const unsigned> GetIndicators() const { return m_ids; }

    void SetMessageText(const QString& strText);
    QString GetMessageText() const;

    // The text a pane shows now (blank while disabled).
    QString GetPaneText(unsigned nID) const;
    void SetPaneEnabled(unsigned nID, bool bEnabled);

private:
    QLabel* PaneOf(unsigned nID) const;

    QLabel* m_pMessagePane = nullptr;
    std::vector<unsigned> m_ids;
    std::vector<QLabel*> m_panes;    // parallel to m_ids; the message pane first
    std::vector<QString> m_texts;
};
