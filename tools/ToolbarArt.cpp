/*
 * Paints the tool bar strip from text held in the code. Each button's image starts as a 16 x 15
 * grid of letters, one per pixel: copied from a hand-drawn picture, computed as an arrow, set from
 * a small pixel font, or left blank. Images() lines the grids up, and DrawToolBarStrip() turns
 * each letter into its position in kColourKeys, which is also its index in the colour table. A
 * letter used in a grid must therefore occur in kColourKeys.
 */
#include "ToolbarArt.h"

#include <array>
#include <cassert>
#include <cstring>
#include <string_view>

namespace ToolbarArt {

namespace {

// One letter per standard colour; '.' is the light grey background.
constexpr std::string_view kColourKeys = "kmGonptg.rlybfcw";
// Parallel to kColourKeys: the letter at position i stands for the colour at position i, so the
// two must change together. For example, 'G' is at position 2 and gives 0xFF008000; '.' is at 8
// and gives 0xFFC0C0C0, the same value as kBackground.
constexpr std::array<QRgb, 16> kColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
    0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

using Picture = std::array<const char*, kImageHeight>;

// A picture needs exactly 15 rows of 16 letters. A sixteenth row does not compile, but a missing
// one does, and leaves a null pointer for FromPicture() to read.
constexpr Picture kBlankPage = {
    "................",
    "...kkkkkkk......",
    "...kwwwwwkk.....",
    "...kwwwwwkwk....",
    "...kwwwwwkkkk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kwwwwwwwwk...",
    "...kkkkkkkkkk...",
    "................",
};

constexpr Picture kOpeningFolder = {
    "................",
    "...........kkk..",
    "..........k...kk",
    "...............k",
    ".kkk.........k.k",
    "kywyk.......kk..",
    "kyywykkkkkkk....",
    "kywkkkkkkkkkkk..",
    "kyykooooooooook.",
    "kykooooooooook..",
    "kykoooooooook...",
    "kkoooooooook....",
    "kkkkkkkkkkk.....",
    "................",
    "................",
};

constexpr Picture kFloppyDisk = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kokwwwwwwwwkok.",
    ".kokwwwwwwwwkkk.",
    ".kokwwwwwwwwkok.",
    ".kokwwwwwwwwkok.",
    ".koookkkkkkoook.",
    ".kooooooooooook.",
    ".kooookkkkkkook.",
    ".kooookkkwwkook.",
    ".kooookkkwwkook.",
    ".kooookkkwwkook.",
    "..kkkkkkkkkkkkk.",
    "................",
    "................",
};

constexpr Picture kScissors = {
    "................",
    "....k.....k.....",
    "....k.....k.....",
    "....k.....k.....",
    "....kk...kk.....",
    ".....k...k......",
    ".....kk.kk......",
    "......kkk.......",
    ".......k........",
    "......nkn.......",
    "....nnn.nnn.....",
    "...n..n.n..n....",
    "...n..n.n..n....",
    "...n..n.n..n....",
    "....nn...nn.....",
};

constexpr Picture kTwoPages = {
    "................",
    "kkkkkk..........",
    "kwwwwkk.........",
    "kwkkwkwk........",
    "kwwwwkkkk.......",
    "kwkkkkkwnnnnnn..",
    "kwwwwwwknwwwwnn.",
    "kwkkkkkknwkkwnwn",
    "kwwwwwwknwwwwnnn",
    "kkkkkkkknwkkkkwn",
    "........nwwwwwwn",
    "........nwkkkkwn",
    "........nwwwwwwn",
    "........nnnnnnnn",
    "................",
};

constexpr Picture kClipboard = {
    "................",
    ".....kkkk.......",
    ".kkkkyyyykkkk...",
    ".kookkkkkkook...",
    ".kooooooooook...",
    ".koooonnnnnnnn..",
    ".koooonwwwwwnwn.",
    ".koooonwkkkwnnnn",
    ".koooonwwwwwwwwn",
    ".koooonwkkkkkkwn",
    ".koooonwwwwwwwwn",
    ".koooonwkkkkkkwn",
    ".kkkkknwwwwwwwwn",
    "......nnnnnnnnnn",
    "................",
};

constexpr Picture kPrinter = {
    "................",
    "....kkkkkkkkk...",
    "....kwwwwwwwk...",
    "....kwkkkkkwk...",
    "....kwwwwwwwk...",
    "..kkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwwk",
    ".kw.........G.kk",
    ".kgggggggggggggk",
    ".kkkkkkkkkkkkkkk",
    ".kg.kwwwwwwwk.kk",
    "..kkkwkkkkkwkkk.",
    "....kwwwwwwwk...",
    "....kkkkkkkkk...",
    "................",
};

constexpr Picture kQuestionMark = {
    "................",
    ".....kkkkk......",
    "....kyyyyyk.....",
    "...kyyk.kyyk....",
    "...kyyk.kyyk....",
    "....kk..kyyk....",
    ".......kyyk.....",
    "......kyyk......",
    "......kyyk......",
    ".......kk.......",
    "......kkkk......",
    "......kyyk......",
    "......kyyk......",
    ".......kk.......",
    "................",
};

using Image = std::array<std::array<char, kImageWidth>, kImageHeight>;

Image Blank()
{
    Image image;
    for (auto& row : image)
        row.fill('.');
    return image;
}

Image FromPicture(const Picture& picture)
{
    Image image;
    for (int y = 0; y < kImageHeight; ++y) {
        assert(std::strlen(picture[y]) == kImageWidth);
        // Copies the 16 letters without the string's closing zero, for which a row has no room.
        // The row must really be that long: the assert checks it only when NDEBUG is not defined.
        std::memcpy(image[y].data(), picture[y], kImageWidth);
    }
    return image;
}

// A triangle pointing left or right, 6 wide and 11 tall, with an optional bar
// at its tip: the four replay buttons.
Image Arrow(bool bRight, bool bBar)
{
    Image image = Blank();
    const int tipX = bRight ? 10 : 5;
    for (int d = 0; d <= 5; ++d) {              // d columns back from the tip
        const int x = bRight ? tipX - d : tipX + d;
        // The column d steps from the tip is 2d + 1 pixels tall around row 7: one pixel at the
        // tip, rows 2 to 12 at d = 5.
        for (int y = 7 - d; y <= 7 + d; ++y)
            image[y][x] = 'k';
    }
    if (bBar) {
        // Leaves one empty column between tip and bar: pointing right, the tip is in column 10 and
        // the bar in 12 and 13; pointing left, the tip is in 5 and the bar in 2 and 3.
        const int barX = bRight ? 12 : 2;
        for (int y = 2; y <= 12; ++y)
            image[y][barX] = image[y][barX + 1] = 'k';
    }
    return image;
}

// A pixel font of 5 rows, each glyph 3 or 4 columns wide.
struct Glyph
{
    char c;
    // Letters() takes the glyph's width from the first row, so all five must be equally long; 'n'
    // pads its empty top row with dots for this.
    std::array<const char*, 5> rows;
};

constexpr Glyph kGlyphs[] = {
    {'N', {"X..X", "XX.X", "X.XX", "X..X", "X..X"}},
    {'X', {"X.X", "X.X", ".X.", "X.X", "X.X"}},
    {'n', {"...", "XX.", "X.X", "X.X", "X.X"}},
    {'T', {"XXX", ".X.", ".X.", ".X.", ".X."}},
    {'P', {"XX.", "X.X", "XX.", "X..", "X.."}},
    {'A', {".X.", "X.X", "XXX", "X.X", "X.X"}},
    {'S', {".XX", "X..", ".X.", "..X", "XX."}},
    {'0', {"XXX", "X.X", "X.X", "X.X", "XXX"}},
    {'1', {".X.", "XX.", ".X.", ".X.", "XXX"}},
    {'3', {"XXX", "..X", ".XX", "..X", "XXX"}},
    {'5', {"XXX", "X..", "XXX", "..X", "XXX"}},
    {'6', {"XXX", "X..", "XXX", "X.X", "XXX"}},
};

const Glyph& GlyphOf(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == c)
            return glyph;
    // A label may use only characters from kGlyphs. Where asserts are compiled out, an unknown one
    // is drawn as 'N'.
    assert(false && "no glyph");
    return kGlyphs[0];
}

// The letters in colour, 10 pixels tall, centred. Two letters are drawn twice
// as wide as longer labels so that every label fills about the same space.
Image Letters(std::string_view text, char colour)
{
    const int scaleX = text.size() <= 2 ? 2 : 1;
    constexpr int scaleY = 2;
    // Each glyph adds its columns plus one for the gap; starting at minus one gap cancels the one
    // after the last glyph. "N1" gives (5 + 4) * 2 - 2 = 16, the full image width, and "T60" gives
    // 3 * 4 - 1 = 11.
    int width = -scaleX;
    for (char c : text)
        width += (static_cast<int>(std::strlen(GlyphOf(c).rows[0])) + 1) * scaleX;
    Image image = Blank();
    // A label must be at most 16 pixels wide, since the drawing below does not clip and a wider
    // one would make x0 negative. "T60" starts at (16 - 11) / 2, rounded down to 2.
    int x0 = (kImageWidth - width) / 2;
    const int y0 = (kImageHeight - 5 * scaleY) / 2;
    for (char c : text) {
        const Glyph& glyph = GlyphOf(c);
        const int w = static_cast<int>(std::strlen(glyph.rows[0]));
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < w; ++gx)
                if (glyph.rows[gy][gx] == 'X')
                    for (int sy = 0; sy < scaleY; ++sy)
                        for (int sx = 0; sx < scaleX; ++sx)
                            image[y0 + gy * scaleY + sy][x0 + gx * scaleX + sx] = colour;
        x0 += (w + 1) * scaleX;
    }
    return image;
}

// The images in the order of the buttons.
std::array<Image, kImageCount> Images()
{
    // An image's place here decides its position in the strip, so the Blank() entries keep X1 at
    // index 17 and PASS at 20. The list must have kImageCount entries: with one missing it would
    // still compile, and the last image would hold zero characters, which kColourKeys lacks.
    return {
        FromPicture(kBlankPage),        // new
        FromPicture(kOpeningFolder),    // open
        FromPicture(kFloppyDisk),       // save
        FromPicture(kScissors),         // cut
        FromPicture(kTwoPages),         // copy
        FromPicture(kClipboard),        // paste
        FromPicture(kPrinter),          // print
        FromPicture(kQuestionMark),     // about
        Arrow(false, true),             // to the start
        Arrow(false, false),            // step back
        Arrow(true, false),             // step forward
        Arrow(true, true),              // to the end
        Letters("N1", 'n'),
        Letters("N3", 'n'),
        Letters("N5", 'n'),
        Letters("T60", 'n'),
        Blank(),
        Letters("X1", 'm'),
        Letters("Xn", 'm'),
        Blank(),
        Letters("PASS", 'G'),
    };
}

} // namespace

QList<QRgb> StandardColours()
{
    return QList<QRgb>(kColours.begin(), kColours.end());
}

QImage DrawToolBarStrip()
{
    QImage strip(kImageWidth * kImageCount, kImageHeight, QImage::Format_Indexed8);
    // Must come before the pixels are set: setPixel() on an indexed image rejects an index outside
    // the colour table.
    strip.setColorTable(StandardColours());
    const auto images = Images();
    for (int i = 0; i < kImageCount; ++i)
        for (int y = 0; y < kImageHeight; ++y)
            for (int x = 0; x < kImageWidth; ++x) {
                const std::size_t index = kColourKeys.find(images[i][y][x]);
                assert(index != std::string_view::npos);
                // For this format setPixel() takes a table index, not a colour. Image i covers
                // columns 16 * i to 16 * i + 15, so PASS begins at column 320.
                strip.setPixel(i * kImageWidth + x, y, static_cast<uint>(index));
            }
    return strip;
}

} // namespace ToolbarArt
