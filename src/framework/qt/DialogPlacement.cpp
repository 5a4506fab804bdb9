#include "framework/qt/DialogPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QWidget>

void CenterOnOwner(QWidget* pDialog, const QWidget* pOwner)
{
    const bool bOwned = pOwner && pOwner->isVisible();
    QMargins frame;
    QRect area;
    if (bOwned) {
        const QRect outer = pOwner->frameGeometry();
        const QRect inner = pOwner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
        area = outer;
    } else if (const QScreen* pScreen = pDialog->screen() ? pDialog->screen() : QGuiApplication::primaryScreen()) {
        area = pScreen->availableGeometry();
    } else {
        return;
    }
    QRect outer(QPoint(0, 0), pDialog->size().grownBy(frame));
    outer.moveCenter(area.center());
    // Never above or left of the screen's usable area, where it could not be moved back.
    if (const QScreen* pScreen = bOwned ? pOwner->screen() : nullptr) {
        const QRect screen = pScreen->availableGeometry();
        outer.moveLeft(std::max(outer.left(), screen.left()));
        outer.moveTop(std::max(outer.top(), screen.top()));
    }
    // The inside's place, which every platform takes the same way (a position
    // alone may mean the frame's or the inside's before the window is shown).
    pDialog->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), pDialog->size()));
}

QString FitWordsToWidth(const QString& strText, const QWidget* pWidget, int nMaxWidth)
{
    const QFontMetrics metrics(pWidget->font());
    QString fitted;
    // Words and the spaces between them, each kept as it was unless too wide.
    static const QRegularExpression kWords(QStringLiteral("(\\s+|\\S+)"));
    for (auto it = kWords.globalMatch(strText); it.hasNext();) {
        const QString part = it.next().captured();
        fitted += metrics.horizontalAdvance(part) > nMaxWidth ? metrics.elidedText(part, Qt::ElideMiddle, nMaxWidth)
                                                              : part;
    }
    return fitted;
}
