#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// The program's pictures, embedded under ":/bitmaps/" in one set per scale:
// "<id>.png" for screens of ordinary density, "<id>@2x.png" for twice that.
// Each is decoded once, on first use, to 32-bit RGB (a 1-bit picture by its colour
// table), and handed out as a shared copy afterwards: the same pixels, no decoding
// per paint. A picture that is missing or unreadable comes back null.
QImage LoadBitmap(unsigned nID);

// The picture for a device of the pixel ratio, dRatio device pixels to one
// logical pixel, carrying that ratio, so that it is drawn one to one at its
// logical size. A ratio with its own set gets it as decoded; any other ratio gets
// the nearest larger set (the largest one above it) resampled once to its size,
// smoothly, except a picture of two colours, which stays two-coloured.
QImage LoadBitmap(unsigned nID, double dRatio);

// The picture for a ratio with its own set as it is stored where that is a
// palette of 8 bits (a quarter of the 32-bit copy's memory), else in 32 bits;
// any other ratio gets LoadBitmap's. Kept apart from LoadBitmap's copy, which
// it neither makes nor needs.
QImage LoadStoredBitmap(unsigned nID, double dRatio);

// The colour of every pixel of LoadBitmap(nID, dRatio), or nothing when it has more
// than one or is missing. A stored picture of one palette entry is answered from
// its stored pixels, without the 32-bit copy (megabytes at twice the density).
std::optional<QRgb> BitmapOneColour(unsigned nID, double dRatio);

// Forgets the decoded picture, and its stored form, at every ratio; the next load decodes it again.
// For a large picture that is drawn only now and then (once for each window size).
void ReleaseBitmap(unsigned nID);

// Starts decoding the pictures of a ratio that has its own set on a worker
// thread, so that start-up builds the window meanwhile; the first LoadBitmap
// takes the results over (waiting for them if need be); colourIds are read for
// BitmapOneColour only, storedIds for LoadStoredBitmap. Once per program.
void PrefetchBitmaps(std::vector<unsigned> ids, std::vector<unsigned> colourIds, double dRatio,
                     std::vector<unsigned> storedIds = {});
// Waits for a prefetch still running and keeps what it decoded. Called before
// the application object goes: the worker must not outlive Qt.
void FinishPrefetch();

// The scales that have a set, smallest first, and the file name of a picture in one.
inline constexpr int kBitmapScales[] = {1, 2};
QString BitmapFileName(unsigned nID, int nScale);
