#pragma once

// The shared start of the picture generators: one argument, an existing folder.
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>

// The folder named on the command line, or nothing after saying what is wrong.
inline std::optional<QDir> OutputFolder(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return std::nullopt;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", argv[1]);
        return std::nullopt;
    }
    return folder;
}

// The smallest form of image that Qt's PNG writer keeps exact: one bit a pixel
// for at most two colours, a palette for at most 256, else the image as it is.
// The program decodes its pictures at every start, and inflating costs by the
// byte inflated (the one-coloured background, stored at 24 bits a pixel, took
// about 20 ms to decode at twice the density).
inline QImage SmallestExactForm(const QImage& image)
{
    const QImage::Format whole = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.convertToFormat(whole);
    const auto exact = [&pixels, whole](const QImage& form) {
        return !form.isNull() && form.convertToFormat(whole) == pixels;
    };
    const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
    const QImage indexed = pixels.convertToFormat(QImage::Format_Indexed8, flags);
    if (!exact(indexed))
        return image;
    if (indexed.colorCount() <= 2) {
        QList<QRgb> table = indexed.colorTable();
        if (table.size() == 1)
            table.append(table.front());   // a one-bit palette has two entries
        const QImage bits = pixels.convertToFormat(QImage::Format_Mono, table, flags);
        if (exact(bits))
            return bits;
    }
    return indexed;
}

// Writes image as PNG into the folder, in its smallest exact form; false after
// saying so when it cannot.
inline bool WritePicture(const QDir& folder, const QString& name, const QImage& image, const char* pszWhat)
{
    const QString path = folder.filePath(name);
    if (!SmallestExactForm(image).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %s\n", qPrintable(path), pszWhat);
    return true;
}
