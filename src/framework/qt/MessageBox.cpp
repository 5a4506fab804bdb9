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
    Place();
}

// QMessageBox sizes itself for its contents again on a layout request, which
// can come after it is shown: that would undo the minimum width and leave the
// box where the wider one was centred.
bool CMessageBox::event(QEvent* pEvent)
{
    const bool bDone = QMessageBox::event(pEvent);
    if (pEvent->type() == QEvent::LayoutRequest && isVisible() && size() != m_placedSize)
        Place();
    return bDone;
}

void CMessageBox::Place()
{
    if (width() < kMinWidth)
        setFixedSize(kMinWidth, height());
    CenterOnOwner(this, m_pOwner);
    m_placedSize = size();
}
