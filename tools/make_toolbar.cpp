// Writes the tool bar's bitmap as 128.png into the folder given.
#include "GeneratorMain.h"
#include "ToolbarArt.h"

int main(int argc, char** argv)
{
    const auto folder = OutputFolder(argc, argv);
    if (!folder)
        return 2;
    return WritePicture(*folder, QStringLiteral("128.png"), ToolbarArt::DrawToolBarStrip(), "tool bar images") ? 0 : 1;
}
