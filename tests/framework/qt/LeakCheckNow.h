#pragma once

// Under LeakSanitizer, checks for leaks now, while the application object and
// its worker threads (printing's, D-Bus's) are alive and idle, instead of at
// exit, where a thread ending at the same moment can make the check itself
// crash. The check then does not run again at exit. Nothing without it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void LeakCheckNow()
{
    __lsan_do_leak_check();
}
#else
inline void LeakCheckNow() {}
#endif
