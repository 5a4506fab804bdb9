#include "framework/qt/MessageBox.h"

#include "framework/qt/DialogPlacement.h"

#include <QGridLayout>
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
    KeepMinimumWidth();
    QMessageBox::showEvent(pEvent);   // sizes the box for its text
    Place();
}

// QMessageBox fixes its size to its layout's on every layout request, and one
// comes after the box is mapped. Were the minimum width imposed afterwards, the
// box would be narrowed and widened again while the window manager is still
// placing it, and it could be left at the screen's edge while Qt takes it to be
// in the middle. As a row of the layout, the minimum is in every size QMessageBox
// works out, and a shown box is never resized.
void CMessageBox::KeepMinimumWidth()
{
    // QMessageBox builds a new layout when its icon or extra text changes.
    auto* pGrid = qobject_cast<QGridLayout*>(layout());
    if (!pGrid || pGrid == m_pWidenedLayout)
        return;
    const QMargins margins = pGrid->contentsMargins();
    pGrid->addItem(new QSpacerItem(kMinWidth - margins.left() - margins.right(), 0, QSizePolicy::Minimum,
                                   QSizePolicy::Fixed),
                   pGrid->rowCount(), 0, 1, pGrid->columnCount());
    m_pWidenedLayout = pGrid;
}

// A box whose contents really change size while it shows is centred again.
bool CMessageBox::event(QEvent* pEvent)
{
    const bool bDone = QMessageBox::event(pEvent);
    if (pEvent->type() == QEvent::LayoutRequest && isVisible() && size() != m_placedSize)
        Place();
    return bDone;
}

void CMessageBox::Place()
{
    CenterOnOwner(this, m_pOwner);
    m_placedSize = size();
}
