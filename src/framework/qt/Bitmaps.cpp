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

CLoaded Decode(unsigned nID, int nScale)
{
    CLoaded loaded{QImage(QStringLiteral(":/bitmaps/") + BitmapFileName(nID, nScale))};
    if (!loaded.image.isNull()) {
        loaded.bTwoColours = loaded.image.depth() == 1;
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

// Pictures being decoded on a worker thread at start-up, taken over by the
// first look-up on the GUI thread; only that thread ever touches the cache.
std::future<std::vector<std::pair<std::pair<unsigned, double>, CLoaded>>>& Prefetching()
{
    static std::future<std::vector<std::pair<std::pair<unsigned, double>, CLoaded>>> s_pending;
    return s_pending;
}

void TakePrefetched()
{
    auto& cache = Cache();
    if (auto& pending = Prefetching(); pending.valid())
        for (auto& [key, loaded] : pending.get())
            cache.emplace(key, std::move(loaded));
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

} // namespace

void PrefetchBitmaps(std::vector<unsigned> ids, double dRatio)
{
    auto& pending = Prefetching();
    const int nScale = NearestLargerScale(dRatio);
    if (pending.valid() || nScale != dRatio)
        return;
    pending = std::async(std::launch::async, [ids = std::move(ids), nScale] {
        std::vector<std::pair<std::pair<unsigned, double>, CLoaded>> decoded;
        for (unsigned nID : ids)
            decoded.emplace_back(std::pair{nID, static_cast<double>(nScale)}, Decode(nID, nScale));
        return decoded;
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
