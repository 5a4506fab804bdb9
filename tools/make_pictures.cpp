// Writes the board view's pictures into the folder given, one set per scale:
// <id>.png, <id>@2x.png.
#include "GeneratorMain.h"
#include "PictureArt.h"
#include "framework/qt/Bitmaps.h"

#include <string>

int main(int argc, char** argv)
{
    const auto folder = OutputFolder(argc, argv);
    if (!folder)
        return 2;
    for (const int nScale : kBitmapScales)
        for (const CPictureArt& art : PictureArts()) {
            const std::string what = std::string(art.pszWhat) + " at scale " + std::to_string(nScale);
            if (!WritePicture(*folder, BitmapFileName(art.nID, nScale), art.pfnDraw(nScale), what.c_str()))
                return 1;
        }
    return 0;
}
