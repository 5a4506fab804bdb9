// Writes the board view's pictures as <id>.png into the folder given.
#include "PictureArt.h"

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
    for (const CPictureArt& art : PictureArts()) {
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(art.nID));
        if (!art.pfnDraw().save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %s\n", qPrintable(path), art.pszWhat);
    }
    return 0;
}
