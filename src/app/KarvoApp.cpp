#include "app/KarvoApp.h"
#include "framework/qt/QtText.h"

#include "app/AboutBox.h"
#include "app/CrashRecovery.h"
#include "app/FrameEvents.h"
#include "app/MainFrame.h"
#include "app/Printing.h"
#include "framework/qt/StandardCommands.h"
#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"
#include "resources/Version.h"
#include "app/shell/PackagingData.h"
#include "app/shell/ShellRegistration.h"
#include "app/shell/StartupRegistration.h"
#include "framework/core/UserInterface.h"
#include "framework/core/FirstPaintSignal.h"
#include "framework/qt/Bitmaps.h"
#include "framework/qt/PrintSetup.h"
#include "framework/qtcore/PathText.h"
#include "view/KarvoView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {

// Longest wait for the window system to show the new window before the loop runs.
constexpr int kMaxExposeWaitMs = 2000;
// How often that wait looks at the clock.
constexpr int kExposePollMs = 20;

// Notes that a widget has had a paint event.
class CPaintSeen : public QObject
{
public:
    explicit CPaintSeen(QWidget* pWidget) : m_pWidget(pWidget) { pWidget->installEventFilter(this); }
    ~CPaintSeen() override
    {
        if (m_pWidget)
            m_pWidget->removeEventFilter(this);
    }
    bool Seen() const { return m_bSeen; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint)
            m_bSeen = true;
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
    bool m_bSeen = false;
};

} // namespace

CKarvoApp::CKarvoApp(CAppEnvironment env)
    : m_env(std::move(env))
    , m_pProfile(m_env.pSettings ? std::make_unique<CProfileSettings>(*m_env.pSettings)
                                 : std::make_unique<CProfileSettings>())
    , m_docManager(m_doc, m_pProfile->RecentFiles(), [this] { UpdateRecentFileMenu(); },
                   [this] { ActivateMainWindow(); })
    , m_shellRequests(m_channel, [this](const CShellCommand& cmd) { OnShellCommand(cmd); })
{
    MapCommands();
}

CKarvoApp::~CKarvoApp()
{
    m_pMainFrame.reset();
    FinishPrefetch();   // the pictures' worker ends before Qt does
    if (&UserInterface() == (m_env.pUI ? m_env.pUI : &m_ui))
        SetUserInterface(nullptr);
}

void CKarvoApp::MapCommands()
{
    MapCommand(StdCmd::FileNew, [this] { m_docManager.OnFileNew(); });
    MapCommand(StdCmd::FileOpen, [this] { m_docManager.OnFileOpen(); });
    // Save's enabling comes from the document, which is earlier on the route.
    MapCommand(StdCmd::FileSave, [this] { m_docManager.OnFileSave(); });
    MapCommand(StdCmd::FileSaveAs, [this] { m_docManager.OnFileSaveAs(); });
    MapCommand(StdCmd::FilePrintSetup, [this] { OnFilePrintSetup(m_pMainFrame.get()); });
    for (unsigned nID = StdCmd::FileMru1; nID <= StdCmd::FileMruLast; ++nID) {
        const int nIndex = static_cast<int>(nID - StdCmd::FileMru1);
        MapCommand(nID, [this, nIndex] { OpenRecentFile(nIndex); });
        MapUpdate(nID, [this, nIndex] { return nIndex < m_pProfile->RecentFiles().GetCount(); });
    }
    MapCommand(StdCmd::AppAbout, [this] { OnAppAbout(); });
    MapCommand(StdCmd::AppExit, [this] {
        if (m_pMainFrame)
            m_pMainFrame->close();   // the frame's close asks to save first
    });
}

int CKarvoApp::Run(const QStringList& args)
{
    // For the start-up benchmark: the window has had its first paint once
    // InitInstance returns, so end there.
    const bool bQuitAfterFirstPaint = qEnvironmentVariableIsSet("KARVO_QUIT_AFTER_FIRST_PAINT");
    // A signal during start-up asked to end before the loop could hear it.
    const bool bRuns = InitInstance(args);
    if (bRuns)
        SignalFirstPaint();
    if (bRuns && !bQuitAfterFirstPaint && !m_bEnding)
        m_nExitCode = QApplication::exec();
    return ExitInstance();
}

bool CKarvoApp::InitInstance(const QStringList& args)
{
    QApplication::setApplicationName(LoadQString(Str::AppName));
    QApplication::setApplicationVersion(QString::fromLatin1(VersionInfo::kVersionString));
    // Qt's own dialogs (files, printing, preview) speak the program's language.
    LoadTranslations();
    SetUserInterface(m_env.pUI ? m_env.pUI : &m_ui);
    m_ui.SetIconLoader(&CKarvoApp::LoadWindowIcon);

    // The settings: recent files and the preview's page count.
    m_pProfile->LoadStdProfileSettings();
    PrintSetup().m_nPreviewPages = m_pProfile->m_nNumPreviewPages;

    // Parsing reads nothing but the arguments; what it finds decides whether
    // this start stays to listen.
    ParseCommandLine(args, m_cmdInfo);
    const auto nCommand = m_cmdInfo.m_nShellCommand;
    const bool bStays = nCommand == CCommandLineInfo::FileNew || nCommand == CCommandLineInfo::FileOpen
                        || nCommand == CCommandLineInfo::FileDDE;

    if (bStays)
        StartJournal();

    // Shell open: requests from the desktop and from later starts. When another
    // Karvo already listens, this one simply runs on its own.
    if (bStays) {
        WatchForTheEnd();
        m_channel.Listen(m_env.strChannelName.isEmpty() ? CShellChannel::DefaultServerName()
                                                        : m_env.strChannelName);
    }

    // The board's pictures decode on a worker thread while the window is built.
    // (The fonts' warm-up thread reads only fontconfig's set-up and the font
    // list: Qt's font fallbacks are not safe to fill from two threads at once.)
    if (bStays || nCommand == CCommandLineInfo::FilePrint || nCommand == CCommandLineInfo::FilePrintTo)
        CKarvoView::PrefetchPictures(qApp->devicePixelRatio());
    if (!ProcessShellCommand())
        return false;

    if (m_pMainFrame && !m_bAwaitingShellOpen)
        ShowMainWindow();
    // Games a killed or crashed Karvo left, offered once the window shows.
    if (nCommand == CCommandLineInfo::FileNew && m_pMainFrame && m_pJournal)
        QTimer::singleShot(0, &m_channel, [this] {
            if (m_pMainFrame && m_pJournal)
                OfferRecovery(m_doc, *m_pJournal);
        });
    // After the first paint: the window icon (drawing the SVG loads its plugin)
    // and the file types, registered at every start.
    QTimer::singleShot(0, &m_channel, [this] {
        LoadWindowIcon();
        RegisterShellFileTypes();
    });
    return true;
}

int CKarvoApp::ExitInstance()
{
    SaveSettings();
    return m_nExitCode;
}

void CKarvoApp::SaveSettings()
{
    m_pProfile->m_nNumPreviewPages = PrintSetup().m_nPreviewPages;
    m_pProfile->SaveStdProfileSettings();
}

void CKarvoApp::WatchForTheEnd()
{
    // A kill or a closed terminal leaves the loop as Exit would, but asks
    // nothing and closes no game: there is nobody to answer, and an unsaved
    // game is kept for the next start.
    m_pTermination = std::make_unique<CTerminationSignals>();
    QObject::connect(m_pTermination.get(), &CTerminationSignals::terminationRequested,
                     m_pTermination.get(), [this] {
                         m_bEnding = true;
                         QCoreApplication::exit(0);
                     });
    m_pSessionEnd = std::make_unique<CSessionEnd>(
        CSessionEnd::Handlers{[this] { return m_docManager.SaveModified(); }, [this] { SaveSettings(); }});
}

void CKarvoApp::LoadTranslations()
{
    if (m_qtTranslator.isEmpty()
        && m_qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
}

bool CKarvoApp::ProcessShellCommand()
{
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        ShowNewGame();
        return m_pMainFrame != nullptr;
    case CCommandLineInfo::FileOpen:
        if (!CreateMainFrame())
            return false;
        // A file that cannot be opened has shown its message; the program ends.
        if (m_docManager.OpenDocumentFile(QStringToPath(m_cmdInfo.m_strFileName)) != OpenResult::Opened) {
            m_nExitCode = 1;
            return false;
        }
        return true;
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

bool CKarvoApp::PrintFromCommandLine()
{
    if (m_cmdInfo.m_strFileName.isEmpty()) {
        AfxMessageBox(Str::NoFileToPrint);
        m_nExitCode = 1;
        return false;
    }
    if (!CreateMainFrame())
        return false;
    if (m_docManager.OpenDocumentFile(QStringToPath(m_cmdInfo.m_strFileName)) != OpenResult::Opened) {
        m_nExitCode = 1;
        return false;
    }
    const QString strPrinter = m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo
                                   ? m_cmdInfo.m_strPrinterName
                                   : QString();
    m_nExitCode = PrintDocumentOn(strPrinter) ? 0 : 1;
    RegisterShellFileTypes();
    return false;
}

bool CKarvoApp::PrintDocumentOn(const QString& strPrinter)
{
    CMainFrame* pFrame = m_pMainFrame.get();
    if (!pFrame->isVisible()) {
        // Laid out as the maximised window would be, so that the page shows the
        // whole board, but never put on the screen.
        pFrame->setAttribute(Qt::WA_DontShowOnScreen);
        if (QScreen* pScreen = QGuiApplication::primaryScreen())
            pFrame->resize(pScreen->availableGeometry().size());
        pFrame->show();
    }
    const bool bPrinted = PrintDirectOn(*pFrame->GetBoardView(), strPrinter);
    if (pFrame->testAttribute(Qt::WA_DontShowOnScreen)) {
        pFrame->hide();
        pFrame->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return bPrinted;
}

bool CKarvoApp::CreateMainFrame()
{
    if (m_pMainFrame)
        return true;
    // A frame that cannot be built has said so ("建立空文档失败。"); the program ends.
    m_pMainFrame = CMainFrame::LoadFrame(m_doc, this);
    if (!m_pMainFrame) {
        m_nExitCode = 1;
        return false;
    }
    m_ui.SetOwner(m_pMainFrame.get());
    new CFrameEvents(m_pMainFrame.get(),
                     {[this] { return m_docManager.SaveModified(); },
                      [this] {
                          if (m_pJournal)
                              m_pJournal->OnClosed();
                          m_docManager.OnCloseDocument();
                      },
                      [this](const QString& strPath) {
                          m_docManager.OpenDocumentFile(QStringToPath(strPath));
                      }});
    UpdateRecentFileMenu();
    return true;
}

void CKarvoApp::StartJournal()
{
    std::string strFolder = m_env.strJournalFolder;
    if (strFolder.empty())
        strFolder = JournalFolderFor(std::string(LoadString(Str::AppName)));
    m_pJournal = std::make_unique<CJournalKeeper>(m_doc, strFolder,
                                                  m_env.pJournalCalls ? *m_env.pJournalCalls : SystemFileCalls());
    m_docManager.SetPromptListener([this](PromptAnswer answer) { m_pJournal->OnSavePromptAnswered(answer); });
}

void CKarvoApp::ShowNewGame()
{
    if (!CreateMainFrame())
        return;
    if (!m_docManager.OnFileNew())
        m_pMainFrame.reset();
}

void CKarvoApp::ShowMainWindow()
{
    // Maximised whatever state the program was started in.
    m_pMainFrame->setWindowState((m_pMainFrame->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    const CPaintSeen boardPainted(m_pMainFrame->GetBoardView());
    m_pMainFrame->showMaximized();
    // Painted before the event loop runs: Qt paints the window, board and all, as
    // the window system exposes it, a few of its events on. The wait ends with
    // that first frame; what came with it (the activation, the focus) is the
    // loop's. The timer bounds each wait, so a window that is never exposed is
    // painted here all the same.
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(kExposePollMs);
    while (!boardPainted.Seen() && m_pMainFrame->windowHandle() && !m_pMainFrame->windowHandle()->isExposed()
           && timer.elapsed() < kMaxExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!boardPainted.Seen())
        m_pMainFrame->repaint();
}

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
    const OpenResult result = m_docManager.OpenDocumentFile(QStringToPath(cmd.strFile));
    const bool bOpen = result == OpenResult::Opened || result == OpenResult::AlreadyOpen;
    if (cmd.nKind == CShellCommand::Open) {
        if (bWasAwaiting) {
            if (!bOpen)
                ShowNewGame();
            if (m_pMainFrame)
                ShowMainWindow();
        } else {
            ActivateMainWindow();
        }
        return;
    }
    const bool bPrinted = bOpen && PrintDocumentOn(cmd.nKind == CShellCommand::PrintTo ? cmd.strPrinter : QString());
    // Started only to serve the shell: a print request is all it was for.
    if (bWasAwaiting)
        QCoreApplication::exit(bPrinted ? 0 : 1);
}

void CKarvoApp::ActivateMainWindow()
{
    if (!m_pMainFrame || !m_pMainFrame->isVisible())
        return;
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->setWindowState(m_pMainFrame->windowState() & ~Qt::WindowMinimized);
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}

void CKarvoApp::LoadWindowIcon()
{
    static bool s_bLoaded = false;   // once: the first box may come before the first paint
    if (s_bLoaded)
        return;
    QPixmap icon;
    if (icon.loadFromData(QByteArray(Packaging::kAppIcon), "SVG")) {
        QApplication::setWindowIcon(QIcon(icon));
        s_bLoaded = true;
    }
}

void CKarvoApp::RegisterShellFileTypes()
{
    UpdateUserRegistration(CShellRegistration::ForCurrentUser());
}

void CKarvoApp::UpdateRecentFileMenu()
{
    if (!m_pMainFrame)
        return;
    const CRecentFileList& list = m_pProfile->RecentFiles();
    QStringList texts;
    for (int i = 0; i < list.GetCount(); ++i)
        texts << list.GetMenuText(i, QDir::currentPath(), QDir::homePath());
    m_pMainFrame->SetRecentFileMenu(texts);
}

void CKarvoApp::OpenRecentFile(int nIndex)
{
    const QString strPath = m_pProfile->RecentFiles()[nIndex];
    if (!strPath.isEmpty())
        m_docManager.OpenRecentFile(QStringToPath(strPath));
}

void CKarvoApp::OnAppAbout()
{
    CAboutBox dlgAbout(m_pMainFrame.get());
    dlgAbout.exec();
}
