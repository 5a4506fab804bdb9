#include "app/shell/ShellCommand.h"

#include <gtest/gtest.h>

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

} // namespace
