#include "framework/qt/Bitmaps.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <map>
#include <utility>

namespace {

struct CLoaded
{
    QImage image;
    // Stored at one bit a pixel (the stone mask, a plain background): resampled
    // without blending, it stays exact.
    bool bTwoColours = false;
};

// Pictures once decoded or resampled, by identifier and ratio. Null results are
// kept too, so a missing picture costs one look-up only.
std::map<std::pair<unsigned, double>, CLoaded>& Cache()
{
    static std::map<std::pair<unsigned, double>, CLoaded> s_loaded;
    return s_loaded;
}

// bStored keeps a palette picture as it is stored; any other form, and every
// picture without bStored, is converted to 32 bits.
CLoaded Decode(unsigned nID, int nScale, bool bStored = false)
{
    CLoaded loaded{QImage(QStringLiteral(":/bitmaps/") + BitmapFileName(nID, nScale))};
    if (!loaded.image.isNull()) {
        loaded.bTwoColours = loaded.image.depth() == 1;
        if (!bStored || loaded.image.format() != QImage::Format_Indexed8)
            loaded.image = loaded.image.convertToFormat(QImage::Format_RGB32);
        loaded.image.setDevicePixelRatio(nScale);
    }
    return loaded;
}

int NearestLargerScale(double dRatio)
{
    for (int nScale : kBitmapScales)
        if (nScale >= dRatio)
            return nScale;
    return std::end(kBitmapScales)[-1];
}

CLoaded Resample(const CLoaded& source, double dRatio)
{
    if (source.image.isNull())
        return source;
    const double factor = dRatio / source.image.devicePixelRatio();
    const QSize size(std::max(1, static_cast<int>(std::lround(source.image.width() * factor))),
                     std::max(1, static_cast<int>(std::lround(source.image.height() * factor))));
    const auto mode = source.bTwoColours ? Qt::FastTransformation : Qt::SmoothTransformation;
    CLoaded loaded{source.image.scaled(size, Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32),
                   source.bTwoColours};
    loaded.image.setDevicePixelRatio(dRatio);
    return loaded;
}

using Key = std::pair<unsigned, double>;

// Pictures kept in their stored palette form (LoadStoredBitmap), apart from
// their 32-bit copies.
std::map<Key, QImage>& StoredCache()
{
    static std::map<Key, QImage> s_stored;
    return s_stored;
}

// Colours read from stored pixels (BitmapOneColour), by identifier and ratio: the
// files never change, so a release leaves them.
std::map<Key, QRgb>& StoredColours()
{
    static std::map<Key, QRgb> s_colours;
    return s_colours;
}

struct CPrefetched
{
    std::vector<std::pair<Key, CLoaded>> decoded;
    std::vector<std::pair<Key, QRgb>> colours;
    std::vector<std::pair<Key, QImage>> stored;
};

// Pictures being decoded on a worker thread at start-up, taken over by the
// first look-up on the GUI thread; only that thread ever touches the cache.
std::future<CPrefetched>& Prefetching()
{
    static std::future<CPrefetched> s_pending;
    return s_pending;
}

void TakePrefetched()
{
    if (auto& pending = Prefetching(); pending.valid()) {
        CPrefetched prefetched = pending.get();
        for (auto& [key, loaded] : prefetched.decoded)
            Cache().emplace(key, std::move(loaded));
        StoredColours().insert(prefetched.colours.begin(), prefetched.colours.end());
        for (auto& [key, image] : prefetched.stored)
            StoredCache().emplace(key, std::move(image));
    }
}

const CLoaded& Load(unsigned nID, double dRatio)
{
    auto& cache = Cache();
    TakePrefetched();
    if (const auto it = cache.find({nID, dRatio}); it != cache.end())
        return it->second;
    const int nScale = NearestLargerScale(dRatio);
    CLoaded loaded = nScale == dRatio ? Decode(nID, nScale) : Resample(Load(nID, nScale), dRatio);
    return cache.emplace(std::pair{nID, dRatio}, std::move(loaded)).first->second;
}

std::optional<QRgb> OneColourOf(const QImage& image)
{
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        return std::nullopt;
    const auto first = *reinterpret_cast<const QRgb*>(image.constScanLine(0));
    for (int y = 0; y < image.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(pLine, pLine + image.width(), [first](QRgb v) { return v == first; }))
            return std::nullopt;
    }
    return first;
}

// The one palette entry every pixel of a stored picture uses, if there is one.
std::optional<int> OneIndexOf(const QImage& image)
{
    const int width = image.width();
    if (image.isNull() || width <= 0)
        return std::nullopt;
    const int first = image.pixelIndex(0, 0);
    if (image.format() == QImage::Format_Indexed8) {
        for (int y = 0; y < image.height(); ++y) {
            const uchar* pLine = image.constScanLine(y);
            if (!std::all_of(pLine, pLine + width, [first](uchar v) { return v == first; }))
                return std::nullopt;
        }
        return first;
    }
    if (image.format() != QImage::Format_Mono && image.format() != QImage::Format_MonoLSB)
        return std::nullopt;
    // Whole bytes first, then the bits of the last one that are pixels.
    const uchar whole = first ? 0xFF : 0x00;
    const int nBytes = width / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* pLine = image.constScanLine(y);
        if (!std::all_of(pLine, pLine + nBytes, [whole](uchar v) { return v == whole; }))
            return std::nullopt;
        for (int x = nBytes * 8; x < width; ++x)
            if (image.pixelIndex(x, y) != first)
                return std::nullopt;
    }
    return first;
}

// The colour of a stored picture of one palette entry, as its 32-bit copy would
// have it (the entry, opaque); nothing for any other.
std::optional<QRgb> StoredOneColour(unsigned nID, int nScale)
{
    const QImage stored(QStringLiteral(":/bitmaps/") + BitmapFileName(nID, nScale));
    const QList<QRgb> table = stored.colorTable();
    if (const std::optional<int> index = OneIndexOf(stored); index && *index >= 0 && *index < table.size())
        return 0xFF000000U | table[*index];
    return std::nullopt;
}

} // namespace

std::optional<QRgb> BitmapOneColour(unsigned nID, double dRatio)
{
    if (!std::isfinite(dRatio) || dRatio <= 0)
        dRatio = 1;
    TakePrefetched();
    auto& colours = StoredColours();
    if (const auto it = colours.find({nID, dRatio}); it != colours.end())
        return it->second;
    const int nScale = NearestLargerScale(dRatio);
    if (nScale == dRatio && !Cache().contains({nID, dRatio}))
        if (const std::optional<QRgb> colour = StoredOneColour(nID, nScale)) {
            colours.emplace(std::pair{nID, dRatio}, *colour);
            return colour;
        }
    return OneColourOf(Load(nID, dRatio).image);
}

void PrefetchBitmaps(std::vector<unsigned> ids, std::vector<unsigned> colourIds, double dRatio,
                     std::vector<unsigned> storedIds)
{
    auto& pending = Prefetching();
    const int nScale = NearestLargerScale(dRatio);
    if (pending.valid() || nScale != dRatio)
        return;
    pending = std::async(std::launch::async, [ids = std::move(ids), colourIds = std::move(colourIds),
                                              storedIds = std::move(storedIds), nScale] {
        const double dScale = nScale;
        CPrefetched prefetched;
        for (unsigned nID : ids)
            prefetched.decoded.emplace_back(Key{nID, dScale}, Decode(nID, nScale));
        for (unsigned nID : colourIds)
            if (const std::optional<QRgb> colour = StoredOneColour(nID, nScale))
                prefetched.colours.emplace_back(Key{nID, dScale}, *colour);
        for (unsigned nID : storedIds)
            prefetched.stored.emplace_back(Key{nID, dScale}, Decode(nID, nScale, true).image);
        return prefetched;
    });
}

void FinishPrefetch()
{
    TakePrefetched();
}

void ReleaseBitmap(unsigned nID)
{
    auto& cache = Cache();
    TakePrefetched();
    std::erase_if(cache, [nID](const auto& entry) { return entry.first.first == nID; });
    std::erase_if(StoredCache(), [nID](const auto& entry) { return entry.first.first == nID; });
}

QString BitmapFileName(unsigned nID, int nScale)
{
    return nScale == 1 ? QStringLiteral("%1.png").arg(nID) : QStringLiteral("%1@%2x.png").arg(nID).arg(nScale);
}

QImage LoadBitmap(unsigned nID)
{
    return LoadBitmap(nID, 1);
}

QImage LoadBitmap(unsigned nID, double dRatio)
{
    // A painter on a device that reports no sensible ratio draws at one to one.
    if (!std::isfinite(dRatio) || dRatio <= 0)
        dRatio = 1;
    return Load(nID, dRatio).image;
}

QImage LoadStoredBitmap(unsigned nID, double dRatio)
{
    if (!std::isfinite(dRatio) || dRatio <= 0)
        dRatio = 1;
    if (NearestLargerScale(dRatio) != dRatio)
        return LoadBitmap(nID, dRatio);
    TakePrefetched();
    auto& stored = StoredCache();
    if (const auto it = stored.find({nID, dRatio}); it != stored.end())
        return it->second;
    const int nScale = static_cast<int>(dRatio);
    return stored.emplace(std::pair{nID, dRatio}, Decode(nID, nScale, true).image).first->second;
}
