#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box (dialog 100): the icon, the program's name and version, its
// date and an OK button. OK, Esc and the close box end it.
class CAboutBox final : public QDialog
{
public:
    // Dialog 100's size in dialog units.
    static constexpr int kWidthDlu = 235;
    static constexpr int kHeightDlu = 88;

    explicit CAboutBox(QWidget* pParent = nullptr);

    QLabel* GetIcon() const { return m_pIcon; }
    QLabel* GetVersionText() const { return m_pVersion; }
    QLabel* GetDateText() const { return m_pDate; }
    QPushButton* GetOkButton() const { return m_pOk; }

    // Pixels of one horizontal and one vertical dialog unit for the box's font.
    QSizeF DialogUnit() const;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QRect FromDialogUnits(int x, int y, int cx, int cy) const;

    QLabel* m_pIcon;
    QLabel* m_pVersion;
    QLabel* m_pDate;
    QPushButton* m_pOk;
};
