#pragma once

// The shared start of the picture generators: one argument, an existing folder.
#include <QDir>
#include <QImage>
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

// Writes image as PNG into the folder; false after saying so when it cannot.
inline bool WritePicture(const QDir& folder, const QString& name, const QImage& image, const char* pszWhat)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s: %s\n", qPrintable(path), pszWhat);
    return true;
}
