#pragma once

#include <QMessageBox>
#include <QPointer>

// The program's message box: in the middle of its owner's window, at least
// wide enough for its caption to show in the title bar, and never larger than
// the screen (a word too wide for it, such as a long path, is shortened in
// its middle).
class CMessageBox : public QMessageBox
{
public:
    static constexpr int kMinWidth = 260;

    CMessageBox(Icon icon, const QString& strCaption, const QString& strText, StandardButtons buttons,
                QWidget* pOwner);

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    void KeepMinimumWidth();
    void Place();

    QWidget* m_pOwner;
    QPointer<QLayout> m_pWidenedLayout;   // the layout given the minimum width
    QSize m_placedSize;   // the size it was last centred with
};
