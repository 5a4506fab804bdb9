#include "CommandLineCheck.h"

#include "app/shell/CommandLineInfo.h"

#include <QByteArray>
#include <QHash>

#include <tuple>

namespace {

auto Fields(const CCommandLineInfo& info)
{
    return std::tie(info.m_nShellCommand, info.m_strFileName, info.m_strPrinterName, info.m_strDriverName,
                    info.m_strPortName, info.m_strOutName, info.m_bRunEmbedded, info.m_bRunAutomated);
}

struct CParsed
{
    CCommandLineInfo info;
    QStringList asked;   // the paths looked up, in order
};

CParsed Parse(const QStringList& args, std::size_t nExistSeed)
{
    CParsed out;
    ParseCommandLine(args, out.info, [&out, nExistSeed](const QString& s) {
        out.asked.append(s);
        return (qHash(s, nExistSeed) & 1) != 0;
    });
    return out;
}

// The names the command line kept are arguments of it, file first, in order.
bool NamesAreArguments(const QStringList& args, const CCommandLineInfo& info)
{
    qsizetype nFrom = 0;
    for (const QString* pName : {&info.m_strFileName, &info.m_strOutName, &info.m_strPrinterName,
                                 &info.m_strDriverName, &info.m_strPortName}) {
        if (pName->isEmpty())
            continue;
        const qsizetype nAt = args.indexOf(*pName, nFrom);
        if (nAt < 0)
            return false;
        nFrom = nAt + 1;
    }
    return true;
}

std::string CheckCommand(const CCommandLineInfo& info)
{
    using CL = CCommandLineInfo;
    if (info.m_nShellCommand == CL::FileNew && !info.m_strFileName.isEmpty())
        return "a file name on a new game";
    if (info.m_nShellCommand == CL::FileOpen && info.m_strFileName.isEmpty())
        return "open without a file name";
    if (info.m_nShellCommand == CL::FilePrintTo && info.m_strPrinterName.isEmpty())
        return "printto without a printer";
    if (info.m_strPrinterName.isEmpty() && !(info.m_strDriverName.isEmpty() && info.m_strPortName.isEmpty()))
        return "a driver or port without a printer";
    if (!info.m_strOutName.isEmpty() && (info.m_nShellCommand != CL::FileExport || info.m_strFileName.isEmpty()))
        return "a file to write without an export";
    if ((info.m_nShellCommand == CL::FileExport || info.m_nShellCommand == CL::FileScore)
        && !info.m_strPrinterName.isEmpty())
        return "a printer on an export or a count";
    return {};
}

} // namespace

std::string CheckCommandLine(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize == 0)
        return {};
    const std::size_t nExistSeed = pData[0];
    QStringList args;
    if (nSize > 1) {
        const QByteArray rest(reinterpret_cast<const char*>(pData + 1), static_cast<qsizetype>(nSize - 1));
        for (const QByteArray& arg : rest.split('\0'))
            args.append(QString::fromUtf8(arg));
    }

    const CParsed first = Parse(args, nExistSeed);
    const CParsed second = Parse(args, nExistSeed);
    if (Fields(first.info) != Fields(second.info) || first.asked != second.asked)
        return "the same command line read two ways";

    const qsizetype nEnd = args.indexOf(QStringLiteral("--"));
    const QStringList beforeEnd = nEnd < 0 ? args : args.first(nEnd);
    qsizetype nSlashArgs = 0;
    for (const QString& arg : beforeEnd)
        nSlashArgs += arg.size() > 1 && arg.startsWith(QLatin1Char('/')) ? 1 : 0;
    if (first.asked.size() > nSlashArgs)
        return "looked up more paths than the command line has";
    for (const QString& path : first.asked)
        if (!path.startsWith(QLatin1Char('/')) || !beforeEnd.contains(path))
            return "looked up a path that is no \"/\" argument before \"--\"";

    if (!NamesAreArguments(args, first.info))
        return "kept a name that is not one of the arguments, or out of order";
    if (std::string err = CheckCommand(first.info); !err.empty())
        return err;

    if (nEnd < 0) {
        const CParsed ended = Parse(args + QStringList{QStringLiteral("--")}, nExistSeed);
        if (Fields(ended.info) != Fields(first.info))
            return "a final \"--\" changed the reading";
        // After "--" nothing is a switch: at most a file to open.
        const CParsed plain = Parse(QStringList{QStringLiteral("--")} + args, nExistSeed);
        const CCommandLineInfo& p = plain.info;
        if (!plain.asked.isEmpty() || p.m_bRunEmbedded || p.m_bRunAutomated || !p.m_strPrinterName.isEmpty()
            || (p.m_nShellCommand != CCommandLineInfo::FileNew && p.m_nShellCommand != CCommandLineInfo::FileOpen))
            return "a switch after \"--\"";
    }
    return {};
}
