#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The lock keys' state as the windowing system reports it. Where it tells
// nothing (a platform without a keyboard of its own, such as offscreen), every
// key reads as off.
struct CLockKeys
{
    bool bCaps = false;
    bool bNum = false;
    bool bScroll = false;
};

CLockKeys QueryLockKeys();

// Follows the lock keys for the status bar's indicators: asked at the start,
// after every key released in the window and whenever the window becomes
// active (they may have changed in another program). fnChanged runs when one
// of them did.
class CKeyIndicators final : public QObject
{
public:
    CKeyIndicators(QWidget* pWindow, std::function<void()> fnChanged);

    // Whether the key of an indicator pane (59137 caps, 59138 num, 59139
    // scroll) is on; false for any other identifier.
    bool IsOn(unsigned nIndicatorID) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Update();

    QWidget* m_pWindow;
    std::function<void()> m_fnChanged;
    CLockKeys m_keys;
    bool m_bWatchingKeys = false;   // the native window's key events
};
