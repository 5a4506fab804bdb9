#include "app/shell/ShellCommand.h"
#include "framework/qtcore/PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CShellCommand Open(const QString& strFile) { return {CShellCommand::Open, strFile, {}, {}, {}}; }

TEST(ShellCommand, ReadsTheThreeBracketedForms)
{
    EXPECT_EQ(ParseShellCommand(u"[open(\"/g/a.krv\")]"), Open("/g/a.krv"));
    EXPECT_EQ(ParseShellCommand(u"[print(\"/g/a.krv\")]"),
              (CShellCommand{CShellCommand::Print, "/g/a.krv", {}, {}, {}}));
    EXPECT_EQ(ParseShellCommand(u"[printto(\"/g/a.krv\",\"Office\",\"drv\",\"lp0\")]"),
              (CShellCommand{CShellCommand::PrintTo, "/g/a.krv", "Office", "drv", "lp0"}));
    // Verbs in any case, blanks between the parts, empty driver and port.
    EXPECT_EQ(ParseShellCommand(u" [ PrintTo ( \"/g/a.krv\" , \"/tmp/o.pdf\", \"\",\"\" ) ] "),
              (CShellCommand{CShellCommand::PrintTo, "/g/a.krv", "/tmp/o.pdf", "", ""}));
    EXPECT_EQ(ParseShellCommand(u"[open(\"/棋谱/对局 1.krv\")]"), Open(QStringLiteral("/棋谱/对局 1.krv")));
}

TEST(ShellCommand, EscapesInsideQuotes)
{
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/say \"hi\".krv")])"), Open(R"(/g/say "hi".krv)"));
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/back\\slash.krv")])"), Open(R"(/g/back\slash.krv)"));
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/two\nlines.krv")])"), Open("/g/two\nlines.krv"));
    // What looks like shell syntax is just part of a name.
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/$(rm -rf ~);`x`|y&.krv")])"),
              Open("/g/$(rm -rf ~);`x`|y&.krv"));
}

TEST(ShellCommand, RefusesAnythingElse)
{
    const char16_t* const bad[] = {
        u"",
        u"open(\"/g/a.krv\")",                         // no brackets
        u"[open(\"/g/a.krv\")",                        // unclosed
        u"[open(/g/a.krv)]",                           // unquoted
        u"[open(\"/g/a.krv)]",                         // unterminated quote
        u"[open(\"/g/a.krv\",\"x\")]",                 // too many arguments
        u"[printto(\"/g/a.krv\",\"Office\")]",         // too few
        u"[printto(\"/g/a.krv\",\"\",\"\",\"\")]",     // no printer
        u"[open(\"a.krv\")]",                          // relative path
        u"[open(\"\")]",                               // no file
        u"[run(\"/bin/sh\")]",                         // unknown verb
        u"[open(\"/g/a.krv\")][open(\"/g/b.krv\")]",   // one command at a time
        u"[open(\"/g/a.krv\")] ; rm -rf ~",            // trailing text
        u"[open(\"/g/a\\x.krv\")]",                    // unknown escape
        u"[open(\"/g/a.krv\\\")]",                     // escape at the end
        u"[open(\"/g/a\tb.krv\")]",                    // raw control character
        u"[open(\"/g/a\u0001.krv\")]",
        u"[opén(\"/g/a.krv\")]",
    };
    for (const char16_t* text : bad)
        EXPECT_FALSE(ParseShellCommand(text).has_value()) << QString::fromUtf16(text).toStdString();
}

TEST(ShellCommand, FormatReadsBackToTheSameCommand)
{
    const CShellCommand cmds[] = {
        Open("/g/a.krv"),
        Open("/g/\"quoted\" \\ back\nline %1 %2.krv"),
        {CShellCommand::Print, "/棋谱/a.krv", {}, {}, {}},
        {CShellCommand::PrintTo, "/g/%2.krv", "Office \"2\"", "%1", "lp\\0"},
    };
    for (const CShellCommand& cmd : cmds) {
        const QString strText = FormatShellCommand(cmd);
        EXPECT_EQ(ParseShellCommand(strText), cmd) << strText.toStdString();
    }
    EXPECT_EQ(FormatShellCommand(Open("/g/a \"b\".krv")), R"([open("/g/a \"b\".krv")])");
}

// A byte of a name that is not UTF-8 travels as \xHH, so that the line stays
// UTF-8; the halves of a real surrogate pair travel as their character.
TEST(ShellCommand, BytesThatAreNotUtf8TravelEscaped)
{
    struct Case
    {
        std::string file;
        const char16_t* formatted;
    };
    const Case cases[] = {
        {"/g/bad\xff\xfe.krv", uR"([open("/g/bad\xff\xfe.krv")])"},
        {"/g/\x80\x01.krv", uR"([open("/g/\x80\x01.krv")])"},
        {"/g/\xf0\x90\x82\x80\x80.krv", u"[open(\"/g/\U00010080\\x80.krv\")]"},
    };
    for (const Case& c : cases) {
        const CShellCommand cmd = Open(PathToQString(c.file));
        const QString strText = FormatShellCommand(cmd);
        EXPECT_EQ(strText, QString::fromUtf16(c.formatted)) << c.file;
        const std::optional<CShellCommand> back = ParseShellCommand(strText);
        ASSERT_TRUE(back.has_value()) << c.file;
        EXPECT_EQ(QStringToPath(back->strFile), c.file);
    }
    EXPECT_EQ(QStringToPath(ParseShellCommand(uR"([open("/g/\xFF\x9a.krv")])")->strFile), "/g/\xff\x9a.krv");
}

} // namespace
