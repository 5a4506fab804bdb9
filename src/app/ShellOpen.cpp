// Starts that serve the desktop ("dde") and the requests of the shell channel:
// open, print and printto from the file manager or a later start.
#include "app/KarvoApp.h"

#include "app/MainFrame.h"
#include "app/Printing.h"
#include "app/WindowShow.h"
#include "framework/qtcore/PathText.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

void CKarvoApp::AwaitShellOpen()
{
    if (!m_channel.IsListening()) {
        ShowNewGame();   // nobody can ask this start for a game: show a new one
        return;
    }
    m_bAwaitingShellOpen = true;
    QTimer::singleShot(m_env.nShellOpenWaitMs, &m_channel, [this] {
        if (!m_bAwaitingShellOpen)
            return;
        m_bAwaitingShellOpen = false;
        ShowNewGame();
        if (m_pMainFrame)
            ShowMainWindow();
    });
}

void CKarvoApp::OnShellCommand(const CShellCommand& cmd)
{
    const bool bWasAwaiting = std::exchange(m_bAwaitingShellOpen, false);
    if (!CreateMainFrame())
        return;
    const OpenResult result = m_docManager.OpenGameFile(QStringToPath(cmd.strFile));
    const bool bOpen = result == OpenResult::Opened || result == OpenResult::AlreadyOpen;
    if (cmd.nKind == CShellCommand::Open) {
        if (bWasAwaiting) {
            if (!bOpen)
                ShowNewGame();
            if (m_pMainFrame)
                ShowMainWindow();
        } else {
            BringToFront(m_pMainFrame.get());
        }
        return;
    }
    const bool bPrinted = bOpen && PrintBoardOn(*m_pMainFrame, cmd.nKind == CShellCommand::PrintTo ? cmd.strPrinter : QString());
    // Started only to serve the shell: a print request is all it was for.
    if (bWasAwaiting)
        QCoreApplication::exit(bPrinted ? 0 : 1);
}
