#include "app/AppCommands.h"

#include "app/AboutBox.h"
#include "app/KarvoDocManager.h"
#include "app/MainFrame.h"
#include "app/Printing.h"
#include "app/shell/RecentFileList.h"
#include "framework/qt/StandardCommands.h"
#include "framework/qtcore/PathText.h"

#include <utility>

CAppCommands::CAppCommands(CKarvoDocManager& docManager, const CRecentFileList& recentFiles,
                           std::function<CMainFrame*()> fnFrame)
    : m_docManager(docManager), m_recentFiles(recentFiles), m_fnFrame(std::move(fnFrame))
{
    MapCommand(StdCmd::FileNew, [this] { m_docManager.OnFileNew(); });
    MapCommand(StdCmd::FileOpen, [this] { m_docManager.OnFileOpenGame(); });
    // Save's enabling comes from the document, which is earlier on the route.
    MapCommand(StdCmd::FileSave, [this] { m_docManager.OnFileSave(); });
    MapCommand(StdCmd::FileSaveAs, [this] { m_docManager.OnFileSaveAs(); });
    MapCommand(StdCmd::FilePrintSetup, [this] { OnFilePrintSetup(m_fnFrame()); });
    for (unsigned nID = StdCmd::FileMru1; nID <= StdCmd::FileMruLast; ++nID) {
        const int nIndex = static_cast<int>(nID - StdCmd::FileMru1);
        MapCommand(nID, [this, nIndex] { OpenRecentFile(nIndex); });
    }
    MapCommand(StdCmd::AppAbout, [this] { OnAppAbout(); });
    MapCommand(StdCmd::AppExit, [this] {
        if (CMainFrame* pFrame = m_fnFrame())
            pFrame->close();   // the frame's close asks to save first
    });
}

void CAppCommands::OpenRecentFile(int nIndex)
{
    const QString strPath = m_recentFiles[nIndex];
    if (!strPath.isEmpty())
        m_docManager.OpenRecentFile(QStringToPath(strPath));
}

void CAppCommands::OnAppAbout()
{
    CAboutBox dlgAbout(m_fnFrame());
    dlgAbout.exec();
}
