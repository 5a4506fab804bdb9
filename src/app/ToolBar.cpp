#include "app/ToolBar.h"

#include "app/CommandActions.h"
#include "app/CommandTable.h"
#include "app/ToolBarStyle.h"
#include "framework/qt/QtText.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

std::vector<QPixmap> LoadToolBarImages(unsigned nIDResource, int nCount, const QPalette& palette)
{
    const QImage bitmap(QStringLiteral(":/toolbar/%1.png").arg(nIDResource));
    const QSize size = CToolBar::kButtonImageSize;
    if (bitmap.isNull() || bitmap.height() != size.height() || bitmap.width() < size.width() * nCount)
        return {};

    QImage mapped = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb text = palette.color(QPalette::ButtonText).rgba();
    const QRgb shadow = palette.color(QPalette::Dark).rgba();
    const QRgb highlight = palette.color(QPalette::Light).rgba();
    for (int y = 0; y < mapped.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x) {
            switch (pLine[x] & 0xFFFFFF) {
            case 0x000000: pLine[x] = text; break;
            case 0x808080: pLine[x] = shadow; break;
            case 0xC0C0C0: pLine[x] = qRgba(0, 0, 0, 0); break;
            case 0xFFFFFF: pLine[x] = highlight; break;
            default: break;
            }
        }
    }
    std::vector<QPixmap> images;
    images.reserve(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        images.push_back(QPixmap::fromImage(mapped.copy(i * size.width(), 0, size.width(), size.height())));
    return images;
}

namespace {

// What a screen reader calls a button: its tool tip, or else what its picture shows.
QString ButtonName(unsigned nID)
{
    const QString strTooltip = CommandTooltip(nID);
    if (!strTooltip.isEmpty())
        return strTooltip;
    switch (nID) {
    case KarvoCmd::DeleteStone: return QStringLiteral("X1");
    case KarvoCmd::AboutPoint: return QStringLiteral("Xn");
    default: return LoadQString(Str::AccBlankButton);   // the two buttons of background only
    }
}

} // namespace

CCommandButton::CCommandButton(QAction* pAction, QToolBar* pBar) : QToolButton(pBar)
{
    // As the tool bar makes its own buttons.
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(pBar->iconSize());
    setToolButtonStyle(pBar->toolButtonStyle());
    connect(pBar, &QToolBar::iconSizeChanged, this, &QToolButton::setIconSize);
    connect(pBar, &QToolBar::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
    setDefaultAction(pAction);
    KeepToolTipClean();
}

// The button takes its action's tool tip, which for a command without one is
// the menu label with its key ("删吃1个棋串(N)\tCtrl+D"); none is shown, but a
// screen reader would read it as the button's description.
void CCommandButton::KeepToolTipClean()
{
    if (defaultAction())
        setToolTip(CommandTooltip(defaultAction()->data().toUInt()));
}

void CCommandButton::actionEvent(QActionEvent* pEvent)
{
    QToolButton::actionEvent(pEvent);   // a changed action is taken again whole
    if (pEvent->type() == QEvent::ActionChanged && pEvent->action() == defaultAction())
        KeepToolTipClean();
}

bool CCommandButton::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip && defaultAction() && CommandTooltip(defaultAction()->data().toUInt()).isEmpty())
        return true;
    return QToolButton::event(pEvent);
}

void CCommandButton::leaveEvent(QEvent* pEvent)
{
    QToolButton::leaveEvent(pEvent);
    emit left();
}

CToolBar::CToolBar(QWidget* pParent) : QToolBar(pParent)
{
    setIconSize(kButtonImageSize);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Dragged off to float or docked on any side; nothing of it is saved.
    setMovable(true);
    setFloatable(true);
    setAllowedAreas(Qt::AllToolBarAreas);
    setStyle(new CToolBarStyle(this));
}

bool CToolBar::LoadToolBar(unsigned nIDResource, CCommandActions& actions)
{
    const auto layout = ToolBarLayout();
    const int nButtons = static_cast<int>(std::count_if(layout.begin(), layout.end(), [](unsigned n) { return n != 0; }));
    const std::vector<QPixmap> images = LoadToolBarImages(nIDResource, nButtons, palette());
    if (images.empty())
        return false;

    clear();
    m_buttons.clear();
    std::size_t nImage = 0;
    for (unsigned nID : layout) {
        if (nID == 0) {
            addSeparator();
            continue;
        }
        // Button 17 and 20 issue the same command: one action, two buttons.
        QAction* pAction = actions.Action(nID);
        if (pAction->icon().isNull())
            pAction->setIcon(QIcon(images[nImage]));
        ++nImage;
        auto* pButton = new CCommandButton(pAction, this);
        pButton->setAccessibleName(ButtonName(nID));
        pButton->setAccessibleDescription(CommandPrompt(nID));   // what the status bar says of it
        addWidget(pButton);
        m_buttons.push_back({nID, pAction, pButton});
    }
    return true;
}
