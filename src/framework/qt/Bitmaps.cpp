#include "framework/qt/Bitmaps.h"

#include <QString>

#include <unordered_map>

QImage LoadBitmap(unsigned nID)
{
    static std::unordered_map<unsigned, QImage> s_decoded;
    const auto it = s_decoded.find(nID);
    if (it != s_decoded.end())
        return it->second;
    QImage image(QStringLiteral(":/bitmaps/%1.png").arg(nID));
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_RGB32);
    // Null results are kept too, so a missing picture costs one look-up only.
    return s_decoded.emplace(nID, image).first->second;
}
