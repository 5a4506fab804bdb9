#pragma once

#include <QImage>

// The program's pictures, embedded under ":/bitmaps/<id>.png". Each is decoded once,
// on first use, to 32-bit RGB (a 1-bit picture by its colour table), and handed
// out as a shared copy afterwards: the same pixels, no decoding per paint.
// A picture that is missing or unreadable comes back null.
QImage LoadBitmap(unsigned nID);
