#include "app/shell/CommandLineInfo.h"

#include <QFileInfo>

#include <vector>

void CCommandLineInfo::ParseParam(const QString& strParam, bool bFlag, bool bLast)
{
    if (bFlag)
        ParseParamFlag(strParam);
    else
        ParseParamNotFlag(strParam);
    if (bLast)
        ParseLast();
}

void CCommandLineInfo::ParseParamFlag(const QString& strParam)
{
    // "p", "pt", "dde" and the long options ("--" and a word) are exact; the
    // word switches ignore case.
    if (strParam == QLatin1String("-export"))
        m_nShellCommand = FileExport;
    else if (strParam == QLatin1String("-score"))
        m_nShellCommand = FileScore;
    else if (strParam == QLatin1String("pt"))
        m_nShellCommand = FilePrintTo;
    else if (strParam == QLatin1String("p"))
        m_nShellCommand = FilePrint;
    else if (strParam == QLatin1String("dde"))
        m_nShellCommand = FileDDE;
    else if (strParam.compare(QLatin1String("Unregister"), Qt::CaseInsensitive) == 0
             || strParam.compare(QLatin1String("Unregserver"), Qt::CaseInsensitive) == 0)
        m_nShellCommand = AppUnregister;
    else if (strParam.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0)
        m_bRunEmbedded = true;
    else if (strParam.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0)
        m_bRunAutomated = true;
    // Unknown switches are ignored.
}

void CCommandLineInfo::ParseParamNotFlag(const QString& strParam)
{
    if (m_strFileName.isEmpty())
        m_strFileName = strParam;
    else if (m_nShellCommand == FileExport && m_strOutName.isEmpty())
        m_strOutName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty())
        m_strPrinterName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.isEmpty())
        m_strDriverName = strParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.isEmpty())
        m_strPortName = strParam;
    // Further arguments are ignored: one game at a time.
}

void CCommandLineInfo::ParseLast()
{
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
    // "pt" without a printer has nowhere else to go: the default printer.
    if (m_nShellCommand == FilePrintTo && m_strPrinterName.isEmpty())
        m_nShellCommand = FilePrint;
    // The last of the switches that say what to do wins; the names it takes stay.
    if (m_nShellCommand != FileExport)
        m_strOutName.clear();
    if (m_nShellCommand == FileExport || m_nShellCommand == FileScore) {
        m_strPrinterName.clear();
        m_strDriverName.clear();
        m_strPortName.clear();
    }
}

bool IsKnownSwitch(const QString& strWord)
{
    if (strWord == QLatin1String("p") || strWord == QLatin1String("pt")
        || strWord == QLatin1String("dde"))
        return true;
    for (const char* word : {"Unregister", "Unregserver", "Embedding", "Automation"}) {
        if (strWord.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void ParseCommandLine(const QStringList& args, CCommandLineInfo& info, const FileExistsFn& fnExists)
{
    const FileExistsFn exists = fnExists ? fnExists
                                         : [](const QString& s) { return QFileInfo::exists(s); };
    struct Token
    {
        QString strText;
        bool bFlag;
    };
    std::vector<Token> tokens;
    bool bSwitchesEnded = false;
    for (const QString& arg : args) {
        if (!bSwitchesEnded && arg == QLatin1String("--")) {
            bSwitchesEnded = true;
            continue;
        }
        bool bFlag = false;
        if (!bSwitchesEnded && arg.size() > 1) {
            if (arg.startsWith(QLatin1Char('-')))
                bFlag = true;
            else if (arg.startsWith(QLatin1Char('/')))
                bFlag = IsKnownSwitch(arg.mid(1)) && !exists(arg);
        }
        tokens.push_back({bFlag ? arg.mid(1) : arg, bFlag});
    }
    for (std::size_t i = 0; i < tokens.size(); ++i)
        info.ParseParam(tokens[i].strText, tokens[i].bFlag, i + 1 == tokens.size());
}
