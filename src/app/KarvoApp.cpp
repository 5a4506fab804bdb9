#include "app/KarvoApp.h"
#include "framework/qt/QtText.h"

#include "app/CrashRecovery.h"
#include "app/FrameEvents.h"
#include "app/MainFrame.h"
#include "app/WindowIcon.h"
#include "app/WindowShow.h"
#include "app/shell/ShellRegistration.h"
#include "app/shell/StartupRegistration.h"
#include "framework/core/FirstPaintSignal.h"
#include "framework/core/StandardTexts.h"
#include "framework/qt/Bitmaps.h"
#include "framework/qt/PrintSetup.h"
#include "framework/qtcore/PathText.h"
#include "resources/StringTable.h"
#include "resources/Version.h"
#include "view/KarvoView.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>

#include <utility>

CKarvoApp::CKarvoApp(CAppEnvironment env)
    : m_env(std::move(env))
    , m_pProfile(m_env.pSettings ? std::make_unique<CProfileSettings>(*m_env.pSettings)
                                 : std::make_unique<CProfileSettings>())
    , m_docManager(m_doc, m_pProfile->RecentFiles(), [this] { UpdateRecentFileMenu(); },
                   [this] { BringToFront(m_pMainFrame.get()); })
    , m_commands(m_docManager, m_pProfile->RecentFiles(), [this] { return m_pMainFrame.get(); })
    , m_shellRequests(m_channel, [this](const CShellCommand& cmd) { OnShellCommand(cmd); })
{
}

CKarvoApp::~CKarvoApp()
{
    m_pMainFrame.reset();
    FinishPrefetch();   // the pictures' worker ends before Qt does
    if (&UserInterface() == (m_env.pUI ? m_env.pUI : &m_ui))
        SetUserInterface(nullptr);
}

int CKarvoApp::Run(const QStringList& args)
{
    // For the start-up benchmark: the window has had its first paint once
    // InitInstance returns, so end there.
    const bool bQuitAfterFirstPaint = qEnvironmentVariableIsSet("KARVO_QUIT_AFTER_FIRST_PAINT");
    const bool bRuns = InitInstance(args);
    if (bRuns)
        SignalFirstPaint();
    // A signal during start-up asked to end before the loop could hear it.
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
    m_ui.SetIconLoader(&LoadWindowIcon);

    // The settings: recent files and the preview's page count.
    m_pProfile->LoadStdProfileSettings();
    PrintSetup().m_nPreviewPages = m_pProfile->m_nNumPreviewPages;

    // Parsing reads nothing but the arguments; what it finds decides whether
    // this start stays to listen.
    ParseCommandLine(args, m_cmdInfo);
    const auto nCommand = m_cmdInfo.m_nShellCommand;
    const bool bStays = nCommand == CCommandLineInfo::FileNew || nCommand == CCommandLineInfo::FileOpen
                        || nCommand == CCommandLineInfo::FileDDE;

    // Shell open: requests from the desktop and from later starts. When another
    // Karvo already listens, this one simply runs on its own.
    if (bStays) {
        StartJournal();
        WatchForTheEnd();
        m_channel.Listen(m_env.strChannelName.isEmpty() ? CShellChannel::DefaultServerName()
                                                        : m_env.strChannelName);
    }

    // The board's pictures decode on a worker thread while the window is built.
    // (The fonts' warm-up thread reads only fontconfig's set-up and the font
    // list: Qt's font fallbacks are not safe to fill from two threads at once.)
    if (bStays || nCommand == CCommandLineInfo::FilePrint || nCommand == CCommandLineInfo::FilePrintTo
        || nCommand == CCommandLineInfo::FileExport)
        CKarvoView::PrefetchPictures(qApp->devicePixelRatio());
    // The game given on the command line joins the desktop's list after the first frame.
    m_docManager.HoldDesktopList();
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
    // After the first paint: the window icon (drawing the SVG loads its plugin),
    // the file types, registered at every start, and the desktop's recent files.
    QTimer::singleShot(0, &m_channel, [this] {
        LoadWindowIcon();
        RegisterShellFileTypes();
        m_docManager.ReleaseDesktopList();
    });
    return true;
}

int CKarvoApp::ExitInstance()
{
    m_docManager.ReleaseDesktopList();   // a start that printed or ended at once
    SaveSettings();
    return m_nExitCode;
}

void CKarvoApp::SaveSettings()
{
    m_pProfile->m_nNumPreviewPages = PrintSetup().m_nPreviewPages;
    m_pProfile->SaveStdProfileSettings();
}

void CKarvoApp::LoadTranslations()
{
    if (m_qtTranslator.isEmpty()
        && m_qtTranslator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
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

bool CKarvoApp::CreateMainFrame()
{
    if (m_pMainFrame)
        return true;
    // A frame that cannot be built has said so ("建立空文档失败。"); the program ends.
    m_pMainFrame = CMainFrame::LoadFrame(m_doc, &m_commands);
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
                          m_docManager.OpenGameFile(QStringToPath(strPath));
                      }});
    UpdateRecentFileMenu();
    return true;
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
    ShowMaximisedAndPainted(*m_pMainFrame);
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
