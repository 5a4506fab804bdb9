#pragma once

#include <QMessageBox>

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
    void Place();

    QWidget* m_pOwner;
    QSize m_placedSize;   // the size it was last centred with
};
