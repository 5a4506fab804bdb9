#include "framework/qt/MoveNumberDialog.h"

#include "framework/qt/DialogPlacement.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

CMoveNumberDialog::CMoveNumberDialog(const QString& strCaption, const QString& strLabel, const QString& strOk,
                                     const QString& strCancel, int nCurrent, int nMax, QWidget* pOwner)
    : QDialog(pOwner)
    , m_nMax(nMax)
    , m_pOwner(pOwner)
    , m_pEdit(new QLineEdit(this))
    , m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(strCaption);
    auto* pLabel = new QLabel(strLabel, this);
    pLabel->setBuddy(m_pEdit);
    // Digits and a leading minus only, at most nine of them: whatever number is
    // typed stays in the field as typed, however far out of range.
    static const QRegularExpression kNumber(QStringLiteral("-?[0-9]{0,9}"));
    m_pEdit->setValidator(new QRegularExpressionValidator(kNumber, m_pEdit));
    m_pEdit->setText(QString::number(nCurrent));
    m_pEdit->selectAll();
    m_pEdit->installEventFilter(this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(strOk);
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(strCancel);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pEdit, &QLineEdit::textChanged, this, &CMoveNumberDialog::UpdateOk);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pLabel);
    pLayout->addWidget(m_pEdit);
    pLayout->addWidget(m_pButtons);
    UpdateOk();
}

std::optional<int> CMoveNumberDialog::Number() const
{
    bool bNumber = false;
    const int n = m_pEdit->text().toInt(&bNumber);
    if (!bNumber || n < 0 || n > m_nMax)
        return std::nullopt;
    return n;
}

void CMoveNumberDialog::UpdateOk()
{
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(Number().has_value());
}

void CMoveNumberDialog::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    CenterOnOwner(this, m_pOwner);
}

bool CMoveNumberDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pEdit && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            bool bNumber = false;
            const int n = m_pEdit->text().toInt(&bNumber);
            const int nStep = nKey == Qt::Key_Up ? 1 : -1;
            const int nNext = bNumber ? std::clamp(n + nStep, 0, m_nMax) : 0;
            m_pEdit->setText(QString::number(nNext));
            m_pEdit->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
