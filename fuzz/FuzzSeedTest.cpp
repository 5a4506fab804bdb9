// Every fuzz seed through its fuzzer's checks, so the ordinary test runs keep
// them honest; and the escapes that let any file name cross the shell channel.
#include "CommandLineCheck.h"
#include "RecordLoadCheck.h"
#include "SgfReadCheck.h"
#include "ShellCommandCheck.h"

#include "app/shell/ShellCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Check = std::string (*)(const std::uint8_t*, std::size_t);

void CheckSeeds(const char* szFolder, std::initializer_list<Check> checks)
{
    const std::filesystem::path dir = std::filesystem::path(KARVO_SEEDS_DIR) / szFolder;
    int nSeeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        for (Check check : checks)
            EXPECT_EQ(check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
                << entry.path().filename();
        ++nSeeds;
    }
    EXPECT_GT(nSeeds, 0) << dir;
}

TEST(FuzzSeeds, PassTheirChecks)
{
    CheckSeeds("seeds", {[](const std::uint8_t* p, std::size_t n) { return LoadAndPlayRecord(p, n); }});
    CheckSeeds("seeds-shell", {CheckShellMessage, CheckShellCommandRoundTrip});
    CheckSeeds("seeds-command-line", {CheckCommandLine});
    CheckSeeds("seeds-sgf", {CheckSgfInput});
}

TEST(ShellCommandEscapes, ControlCharactersInNamesTravelEscaped)
{
    const CShellCommand cmd{CShellCommand::PrintTo, QStringLiteral("/g/a\tb\rc\x01\x7f.krv"),
                            QStringLiteral("Office\t2"), {}, QStringLiteral("lp\x1f")};
    const QString strText = FormatShellCommand(cmd);
    EXPECT_EQ(strText, uR"([printto("/g/a\x09b\x0dc\x01\x7f.krv","Office\x092","","lp\x1f")])");
    EXPECT_EQ(ParseShellCommand(strText), cmd);
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/a\x0A\X\x1F.krv")])"), std::nullopt);   // \X is no escape
    EXPECT_EQ(ParseShellCommand(uR"([open("/g/a\x0A\x1F.krv")])")->strFile, QStringLiteral("/g/a\n\x1f.krv"));
    // Only control characters but NUL, and only with two hex digits.
    for (const char16_t* text : {uR"([open("/g/a\x00.krv")])", uR"([open("/g/a\x41.krv")])",
                                 uR"([open("/g/a\x9.krv")])", uR"([open("/g/a\x+9.krv")])",
                                 uR"([open("/g/a\x 9.krv")])", uR"([open("/g/a\x)"})
        EXPECT_EQ(ParseShellCommand(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

} // namespace
