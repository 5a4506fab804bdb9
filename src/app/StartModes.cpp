// What the command line asks of this start: a new game, a game to open, a
// game to print, or the desktop registration removed.
#include "app/KarvoApp.h"

#include "app/MainFrame.h"
#include "app/Printing.h"
#include "app/shell/ShellRegistration.h"
#include "framework/core/FileException.h"
#include "framework/core/SafeSaveFile.h"
#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "framework/qtcore/PathText.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QTemporaryDir>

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
    case CCommandLineInfo::FileExport:
        return ExportPictureFromCommandLine();
    case CCommandLineInfo::FileScore:
        break;   // answered before the application starts
    }
    return false;
}

bool CKarvoApp::OpenFromCommandLine()
{
    if (!CreateMainFrame())
        return false;
    // A file that cannot be opened has shown its message; the program ends.
    if (m_docManager.OpenGameFile(QStringToPath(m_cmdInfo.m_strFileName)) != OpenResult::Opened) {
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

// The exports a drawing makes: the board view's picture (.png) or its printed
// page (.pdf), each written whole or not at all.
bool CKarvoApp::ExportPictureFromCommandLine()
{
    m_nExitCode = 1;
    if (!OpenFromCommandLine())
        return false;
    if (IsImageName(m_cmdInfo.m_strOutName)) {
        m_nExitCode = PrintBoardOn(*m_pMainFrame, m_cmdInfo.m_strOutName) ? 0 : 1;
        return false;
    }
    // The printer writes its file as it goes: into a private folder first.
    QTemporaryDir dir;
    const QString strDrawn = dir.filePath(QStringLiteral("board.pdf"));
    if (!dir.isValid() || !PrintBoardOn(*m_pMainFrame, strDrawn))
        return false;
    QFile drawn(strDrawn);
    if (!drawn.open(QIODevice::ReadOnly)) {
        AfxMessageBox(AfxStr::PrintFailed);
        return false;
    }
    const QByteArray pdf = drawn.readAll();
    try {
        CSafeSaveFile file(QStringToPath(m_cmdInfo.m_strOutName));
        file.Write(pdf.constData(), static_cast<std::size_t>(pdf.size()));
        file.Commit();
    } catch (const CFileException& e) {
        AfxMessageBox(e.GetErrorMessage());
        return false;
    }
    m_nExitCode = 0;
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
