#include "app/AboutBox.h"
#include "framework/qt/QtText.h"

#include "framework/qt/DialogPlacement.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* PlainLabel(const QString& strText, QWidget* pParent)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setTextFormat(Qt::PlainText);   // shown as written: no "&" prefix, no markup
    return pLabel;
}

} // namespace

CAboutBox::CAboutBox(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(LoadQString(Str::AboutCaption));
    setModal(true);
    // 9-point Song, or the CJK face the system has in its place.
    QFont font(QStringLiteral("SimSun"), 9);
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(font);

    m_pIcon = new QLabel(this);
    m_pVersion = PlainLabel(LoadQString(Str::AboutVersion), this);
    m_pDate = PlainLabel(LoadQString(Str::AboutDate), this);
    m_pOk = new QPushButton(LoadQString(Str::ButtonOk), this);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);

    // The texts get the width they need when the font runs wider than the template's.
    const QRect rcIcon = FromDialogUnits(11, 17, 20, 20);
    const QRect rcOk = FromDialogUnits(178, 7, 50, 14);
    QRect rcVersion = FromDialogUnits(44, 11, 119, 8);
    QRect rcDate = FromDialogUnits(44, 48, 119, 8);
    for (auto [pLabel, pRect] : {std::pair{m_pVersion, &rcVersion}, std::pair{m_pDate, &rcDate}}) {
        const QSize hint = pLabel->sizeHint();
        pRect->setWidth(std::max(pRect->width(), std::min(hint.width(), rcOk.left() - pRect->left() - 4)));
        pRect->setHeight(std::max(pRect->height(), hint.height()));
        pLabel->setGeometry(*pRect);
    }
    m_pIcon->setGeometry(rcIcon);
    m_pIcon->setPixmap(QApplication::windowIcon().pixmap(rcIcon.size()));
    m_pOk->setGeometry(rcOk);
    setFixedSize(FromDialogUnits(0, 0, kWidthDlu, kHeightDlu).size());
}

void CAboutBox::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    CenterOnOwner(this, parentWidget());
}

QSizeF CAboutBox::DialogUnit() const
{
    // A dialog unit is a quarter of the font's average character width across
    // and an eighth of its height down.
    const QFontMetricsF metrics(font());
    const qreal average = metrics.horizontalAdvance(
                              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
                          / 52.0;
    return {average / 4.0, metrics.height() / 8.0};
}

QRect CAboutBox::FromDialogUnits(int x, int y, int cx, int cy) const
{
    const QSizeF unit = DialogUnit();
    return QRect(qRound(x * unit.width()), qRound(y * unit.height()), qRound(cx * unit.width()),
                 qRound(cy * unit.height()));
}
