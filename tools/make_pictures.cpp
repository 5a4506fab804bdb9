// Writes the board view's pictures into the folder given, one set per scale:
// <id>.png, <id>@2x.png.
#include "PictureArt.h"
#include "framework/qt/Bitmaps.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", argv[1]);
        return 1;
    }
    for (const int nScale : kBitmapScales) {
        for (const CPictureArt& art : PictureArts()) {
            const QString path = folder.filePath(BitmapFileName(art.nID, nScale));
            if (!art.pfnDraw(nScale).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s: %s at scale %d\n", qPrintable(path), art.pszWhat, nScale);
        }
    }
    return 0;
}
