#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the command line asks the program to do at start-up.
class CCommandLineInfo
{
public:
    enum ShellCommand {
        FileNew,        // no file: a new, empty game
        FileOpen,       // open m_strFileName
        FilePrint,      // "p": print m_strFileName on the default printer, then end
        FilePrintTo,    // "pt": print on m_strPrinterName (driver, port), then end
        FileDDE,        // "dde": no document, no window; wait for the shell channel
        AppUnregister,  // "Unregister" / "Unregserver": remove the registration, then end
        FileExport,     // "--export": write m_strFileName as m_strOutName, by its extension, then end
        FileScore,      // "--score": print the count of m_strFileName's final position, then end
    };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    QString m_strOutName;           // "--export": the file to write
    bool m_bRunEmbedded = false;    // "Embedding": a new game, and no message after unregistering
    bool m_bRunAutomated = false;   // "Automation": a new game

    // One argument: bFlag when it was a switch (its "/" or "-" already taken off),
    // bLast for the final argument.
    void ParseParam(const QString& strParam, bool bFlag, bool bLast);

private:
    void ParseParamFlag(const QString& strParam);
    void ParseParamNotFlag(const QString& strParam);
    void ParseLast();
};

// Tells whether a path names an existing file system entry; replaceable in tests.
using FileExistsFn = std::function<bool(const QString&)>;

// Whether strWord (without its leading "/" or "-") is one of the switches the
// program knows: "p", "pt" and "dde" exactly, the others in any case.
bool IsKnownSwitch(const QString& strWord);

// Fills info from the arguments after the program name. A "-" argument is a
// switch. A "/" argument is a switch only when it is a known switch word and no
// file of that name exists; otherwise it is a path, since absolute paths start
// with "/". After "--" every argument is a file name or a "pt" parameter.
void ParseCommandLine(const QStringList& args, CCommandLineInfo& info,
                      const FileExistsFn& fnExists = {});
