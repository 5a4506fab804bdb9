#include "framework/qtcore/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What each kind of byte sequence becomes as a string, and that its bytes
// come back whole.
TEST(PathText, EveryNameComesBackByteForByte)
{
    struct Case
    {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"", u""},
        {"/g/a b.krv", u"/g/a b.krv"},
        {"/\xe6\xa3\x8b\xe8\xb0\xb1.krv", u"/棋谱.krv"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xf0\x90\x82\x80", u"\U00010080"},            // a pair whose low half lies in DC80..DCFF
        {"bad\xff\xfe.krv", u"bad\xdcff\xdcfe.krv"},
        {"\x80", u"\xdc80"},                            // a lone continuation byte
        {"\xe6\xa3", u"\xdce6\xdca3"},                  // cut short
        {"\xe6\xa3x", u"\xdce6\xdca3x"},
        {"\xc0\xaf", u"\xdcc0\xdcaf"},                  // overlong "/"
        {"\xe0\x80\xaf", u"\xdce0\xdc80\xdcaf"},
        {"\xed\xb2\x80", u"\xdced\xdcb2\xdc80"},        // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},   // beyond U+10FFFF
        {"\xf0\x90\x82\x80\x80", u"\U00010080\xdc80"},
    };
    for (const Case& c : cases) {
        const QString strText = PathToQString(c.bytes);
        EXPECT_EQ(strText, QString::fromStdU16String(c.text)) << c.bytes;
        EXPECT_EQ(QStringToPath(strText), c.bytes) << c.bytes;
    }
    // All two-byte names, of which most are not UTF-8.
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(QStringToPath(PathToQString(bytes)), bytes) << a << " " << b;
        }
    }
}

TEST(PathText, CharactersNoNameDecodesToBecomeReplacementCharacters)
{
    // A lone high surrogate, and lone low ones outside DC80..DCFF.
    for (const char16_t* text : {u"a\xd800z", u"a\xdc7fz", u"a\xdd00z"})
        EXPECT_EQ(QStringToPath(QStringView(text)), "a\xef\xbf\xbdz");
}

TEST(PathText, ShownNamesHaveAReplacementCharacterForEachStrayByte)
{
    EXPECT_EQ(PathForDisplay(PathToQString("/g/bad\xff\xfe\x80.krv")), QStringLiteral("/g/bad\uFFFD\uFFFD\uFFFD.krv"));
    EXPECT_EQ(PathForDisplay(PathToQString("\xf0\x90\x82\x80\x80")), QString::fromStdU16String(u"\U00010080\uFFFD"));
    EXPECT_EQ(PathForDisplay(QStringLiteral("/棋谱.krv")), QStringLiteral("/棋谱.krv"));
}

} // namespace
