// Writes the tool bar's bitmap as 128.png into the folder given.
#include "ToolbarArt.h"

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
    const QString path = folder.filePath(QStringLiteral("128.png"));
    if (!ToolbarArt::DrawToolBarStrip().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%s: tool bar images\n", qPrintable(path));
    return 0;
}
