#pragma once

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for a move number from 0 to nMax. The field keeps whatever number is
// typed; one outside the range leaves OK unavailable, so the box never goes to
// a move other than the one asked for. Up and Down step within the range.
class CMoveNumberDialog : public QDialog
{
public:
    CMoveNumberDialog(const QString& strCaption, const QString& strLabel, const QString& strOk,
                      const QString& strCancel, int nCurrent, int nMax, QWidget* pOwner);

    // The number in the field when it is within the range.
    std::optional<int> Number() const;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void UpdateOk();

    int m_nMax;
    QWidget* m_pOwner;
    QLineEdit* m_pEdit;
    QDialogButtonBox* m_pButtons;
};
