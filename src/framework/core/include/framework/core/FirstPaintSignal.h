#pragma once

#include <cstdlib>
#include <unistd.h>

// Tells the descriptor named by KARVO_FIRST_PAINT_FD, with one byte, that the
// first frame has been painted: the start-up benchmark (the program and its
// bare-window floor alike) times the start by it, and the end-to-end tests
// wait for it before they look for the window. Nothing without it.
inline void SignalFirstPaint()
{
    const char* pszFd = std::getenv("KARVO_FIRST_PAINT_FD");
    if (!pszFd)
        return;
    const int fd = std::atoi(pszFd);
    if (fd > 2 && ::write(fd, "!", 1) == 1)
        ::close(fd);
}
