#include "app/ExchangeOptions.h"

#include "app/shell/CommandLineInfo.h"
#include "exchange/AreaCount.h"
#include "exchange/GameFiles.h"
#include "framework/core/StandardTexts.h"
#include "framework/qtcore/PathText.h"
#include "resources/StringTable.h"
#include "resources/Version.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

int Fail(const std::string& strMessage)
{
    std::fprintf(stderr, "%s: %s\n", std::string(LoadString(Str::AppName)).c_str(), strMessage.c_str());
    return 1;
}

// All of it, or an error: a closed or full output is no success.
int Print(const std::string& strText)
{
    const bool bWritten = std::fwrite(strText.data(), 1, strText.size(), stdout) == strText.size()
                          && std::fflush(stdout) == 0;
    return bWritten ? 0 : Fail("the count could not be written to the standard output");
}

} // namespace

std::optional<int> AnswerExchangeOptions(const QStringList& args)
{
    CCommandLineInfo info;
    ParseCommandLine(args, info);
    const bool bScore = info.m_nShellCommand == CCommandLineInfo::FileScore;
    if (!bScore && info.m_nShellCommand != CCommandLineInfo::FileExport)
        return std::nullopt;
    if (info.m_strFileName.isEmpty() || (!bScore && info.m_strOutName.isEmpty()))
        return Fail(bScore ? "--score needs a game file" : "--export needs a game file and the file to write");

    const std::string strGame = QStringToPath(info.m_strFileName);
    const std::string strOut = QStringToPath(info.m_strOutName);
    // Written over, the game would lose what Karvo's form does not keep of it
    // (another program's comments, say), whatever name or link leads there.
    std::error_code ec;
    if (!bScore && std::filesystem::equivalent(strGame, strOut, ec))
        return Fail(strOut + ": the same file as the game read; the export needs another name");
    const GameFormat format = GameFormatOf(strOut);
    if (!bScore && format == GameFormat::Picture)
        return std::nullopt;

    std::vector<BoardPoint> moves;
    std::string strError;
    if (!ReadGameFile(strGame, moves, strError))
        return Fail(strError);
    if (bScore)
        return Print(ScoreText(CountArea(FinalCells(moves))));
    if (!WriteGameFile(strOut, format, moves, VersionInfo::kVersionString, strError))
        return Fail(strError);
    return 0;
}
