// What the command line asks of this start: a new game, a game to open, a
// game to print, or the desktop registration removed.
#include "app/KarvoApp.h"

#include "app/MainFrame.h"
#include "app/Printing.h"
#include "app/shell/ShellRegistration.h"
#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "framework/qtcore/PathText.h"
#include "resources/StringTable.h"

bool CKarvoApp::ProcessShellCommand()
{
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        ShowNewGame();
        return m_pMainFrame != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenFromCommandLine();
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        return PrintFromCommandLine();
    case CCommandLineInfo::FileDDE:
        AwaitShellOpen();
        return true;
    case CCommandLineInfo::AppUnregister:
        return Unregister();
    }
    return false;
}

bool CKarvoApp::OpenFromCommandLine()
{
    if (!CreateMainFrame())
        return false;
    // A file that cannot be opened has shown its message; the program ends.
    if (m_docManager.OpenDocumentFile(QStringToPath(m_cmdInfo.m_strFileName)) != OpenResult::Opened) {
        m_nExitCode = 1;
        return false;
    }
    return true;
}

bool CKarvoApp::PrintFromCommandLine()
{
    if (m_cmdInfo.m_strFileName.isEmpty()) {
        AfxMessageBox(Str::NoFileToPrint);
        m_nExitCode = 1;
        return false;
    }
    if (!OpenFromCommandLine())
        return false;
    const QString strPrinter = m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo
                                   ? m_cmdInfo.m_strPrinterName
                                   : QString();
    m_nExitCode = PrintBoardOn(*m_pMainFrame, strPrinter) ? 0 : 1;
    RegisterShellFileTypes();
    return false;
}

bool CKarvoApp::Unregister()
{
    const CShellRegistration registration = CShellRegistration::ForCurrentUser();
    registration.UnregisterShellFileTypes();
    registration.RefreshDatabases();
    m_pProfile->RemoveProfile();
    if (!m_cmdInfo.m_bRunEmbedded)
        AfxMessageBox(AfxStr::Unregistered);
    m_nExitCode = 0;
    return false;
}
