#include "app/shell/CommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* szName;
    QStringList args;
    CCommandLineInfo::ShellCommand nCommand;
    QString strFile;
    QStringList printTo = {};   // printer, driver, port
    bool bEmbedded = false;
    bool bAutomated = false;
    QString strOut = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.szName; }

class CommandLineForms : public ::testing::TestWithParam<Case>
{
};

TEST_P(CommandLineForms, ParseAsTheProgramExpects)
{
    const Case& c = GetParam();
    CCommandLineInfo info;
    // Only a file "/dde" exists, so the rule for "/" arguments can be seen at work.
    ParseCommandLine(c.args, info, [](const QString& s) { return s == QLatin1String("/dde"); });
    EXPECT_EQ(info.m_nShellCommand, c.nCommand);
    EXPECT_EQ(info.m_strFileName, c.strFile);
    const QStringList printTo = c.printTo.isEmpty() ? QStringList{"", "", ""} : c.printTo;
    EXPECT_EQ(info.m_strPrinterName, printTo[0]);
    EXPECT_EQ(info.m_strDriverName, printTo[1]);
    EXPECT_EQ(info.m_strPortName, printTo[2]);
    EXPECT_EQ(info.m_bRunEmbedded, c.bEmbedded);
    EXPECT_EQ(info.m_bRunAutomated, c.bAutomated);
    EXPECT_EQ(info.m_strOutName, c.strOut);
}

using CL = CCommandLineInfo;
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineForms,
    ::testing::Values(
        Case{"none", {}, CL::FileNew, ""},
        Case{"relative_file", {"game.krv"}, CL::FileOpen, "game.krv"},
        Case{"absolute_file", {"/home/me/game.krv"}, CL::FileOpen, "/home/me/game.krv"},
        Case{"file_with_spaces", {"/home/me/my game (2).krv"}, CL::FileOpen, "/home/me/my game (2).krv"},
        Case{"first_file_wins", {"a.krv", "b.krv"}, CL::FileOpen, "a.krv"},
        Case{"print_slash", {"/p", "a.krv"}, CL::FilePrint, "a.krv"},
        Case{"print_dash", {"-p", "/home/me/a.krv"}, CL::FilePrint, "/home/me/a.krv"},
        Case{"print_after_file", {"a.krv", "-p"}, CL::FilePrint, "a.krv"},
        Case{"print_to", {"/pt", "a.krv", "Office", "drv", "lp0"}, CL::FilePrintTo, "a.krv",
             {"Office", "drv", "lp0"}},
        Case{"print_to_pdf", {"-pt", "a.krv", "/tmp/out.pdf"}, CL::FilePrintTo, "a.krv",
             {"/tmp/out.pdf", "", ""}},
        Case{"print_to_without_printer", {"-pt", "a.krv"}, CL::FilePrint, "a.krv"},
        Case{"p_is_case_sensitive", {"-P", "a.krv"}, CL::FileOpen, "a.krv"},
        Case{"slash_P_is_a_path", {"/P"}, CL::FileOpen, "/P"},
        Case{"existing_file_named_like_a_switch", {"/dde"}, CL::FileOpen, "/dde"},
        Case{"dde", {"-dde"}, CL::FileDDE, ""},
        Case{"DDE_is_not_dde", {"-DDE"}, CL::FileNew, ""},
        Case{"unregister", {"/Unregister"}, CL::AppUnregister, ""},
        Case{"unregserver_any_case", {"-UNREGSERVER"}, CL::AppUnregister, ""},
        Case{"unregister_embedded", {"-unregister", "-Embedding"}, CL::AppUnregister, "", {}, true},
        Case{"embedding", {"/Embedding"}, CL::FileNew, "", {}, true},
        Case{"automation", {"/automation"}, CL::FileNew, "", {}, false, true},
        Case{"unknown_switch_ignored", {"-geometry", "x.krv"}, CL::FileOpen, "x.krv"},
        Case{"unknown_slash_word_is_a_path", {"/games"}, CL::FileOpen, "/games"},
        Case{"root_is_a_path", {"/"}, CL::FileOpen, "/"},
        Case{"double_dash_ends_switches", {"--", "-p"}, CL::FileOpen, "-p"},
        Case{"double_dash_alone", {"--"}, CL::FileNew, ""},
        Case{"print_then_double_dash", {"-p", "--", "-odd.krv"}, CL::FilePrint, "-odd.krv"},
        Case{"export", {"--export", "g.krv", "/tmp/g.sgf"}, CL::FileExport, "g.krv", {}, false, false, "/tmp/g.sgf"},
        Case{"export_names_after_double_dash", {"--export", "--", "-g.sgf", "--score"}, CL::FileExport, "-g.sgf", {},
             false, false, "--score"},
        Case{"export_without_out", {"--export", "g.krv"}, CL::FileExport, "g.krv"},
        Case{"export_is_exact", {"--Export", "g.krv", "o.txt"}, CL::FileOpen, "g.krv"},
        Case{"score", {"--score", "g.sgf"}, CL::FileScore, "g.sgf"},
        Case{"later_command_wins", {"--export", "g.krv", "o.sgf", "-p"}, CL::FilePrint, "g.krv"},
        Case{"export_after_print_to", {"-pt", "g.krv", "Office", "--export"}, CL::FileExport, "g.krv"}),
    [](const auto& param) { return std::string(param.param.szName); });

TEST(CommandLine, KnownSwitchWords)
{
    for (const char* word : {"p", "pt", "dde", "Unregister", "unregserver", "EMBEDDING", "Automation"})
        EXPECT_TRUE(IsKnownSwitch(QLatin1String(word))) << word;
    for (const char* word : {"P", "PT", "Dde", "print", "", "home"})
        EXPECT_FALSE(IsKnownSwitch(QLatin1String(word))) << word;
}

} // namespace
