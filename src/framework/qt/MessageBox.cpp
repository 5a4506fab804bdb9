#include "framework/qt/MessageBox.h"

#include "framework/qt/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

int TextWidthLimit(const QWidget* pOwner)
{
    const QScreen* pScreen = pOwner ? pOwner->screen() : QGuiApplication::primaryScreen();
    return pScreen ? pScreen->availableGeometry().width() / 2 : 640;
}

} // namespace

CMessageBox::CMessageBox(Icon icon, const QString& strCaption, const QString& strText, StandardButtons buttons,
                         QWidget* pOwner)
    : QMessageBox(icon, strCaption, QString(), buttons, pOwner)
    , m_pOwner(pOwner)
{
    setText(FitWordsToWidth(strText, this, TextWidthLimit(pOwner)));
}

void CMessageBox::showEvent(QShowEvent* pEvent)
{
    QMessageBox::showEvent(pEvent);   // sizes the box for its text
    if (width() < kMinWidth)
        setFixedSize(kMinWidth, height());
    CenterOnOwner(this, m_pOwner);
}
