#pragma once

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
