#pragma once

#include "app/AppCommands.h"
#include "app/JournalKeeper.h"
#include "app/KarvoDocManager.h"
#include "app/SessionEnd.h"
#include "app/ShellRequests.h"
#include "app/shell/CommandLineInfo.h"
#include "app/shell/ProfileSettings.h"
#include "app/shell/ShellChannel.h"
#include "app/shell/TerminationSignals.h"
#include "framework/qt/QtUserInterface.h"
#include "model/KarvoDoc.h"

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>

class CMainFrame;
class QSettings;

// What the program runs on: the real dialogs, settings and shell channel of
// the user, or those a test gives it.
struct CAppEnvironment
{
    CUserInterface* pUI = nullptr;   // null: Qt's dialogs
    QSettings* pSettings = nullptr;  // null: the user's settings file
    QString strChannelName;          // empty: the user's shell channel
    int nShellOpenWaitMs = 10000;    // how long "dde" waits for a game to open
    std::string strJournalFolder;    // empty: the user's ($XDG_STATE_HOME/Karvo)
    CFileCalls* pJournalCalls = nullptr;   // null: the system's
};

// The application: it owns the one document, its main window and what serves
// them (the settings, the document handling, the application's commands, the
// journal, the shell channel), and starts the program. Its jobs are in files
// of their own, named after them (docs/ARCHITECTURE.md lists them).
class CKarvoApp
{
public:
    explicit CKarvoApp(CAppEnvironment env = {});
    ~CKarvoApp();
    CKarvoApp(const CKarvoApp&) = delete;
    CKarvoApp& operator=(const CKarvoApp&) = delete;

    // Start-up as far as the event loop, then the loop and the end; the exit code.
    int Run(const QStringList& args);

    // Everything before the event loop, for the arguments after the program's
    // name. False when the program ends without one (printing, unregistering,
    // a file that could not be opened); GetExitCode says how it went.
    bool InitInstance(const QStringList& args);
    // The end: writes the settings back. Returns the exit code.
    int ExitInstance();
    // The settings as they are now, written.
    void SaveSettings();
    int GetExitCode() const { return m_nExitCode; }

    CKarvoDoc& GetDocument() { return m_doc; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    CKarvoDocManager& GetDocManager() { return m_docManager; }
    CProfileSettings& GetProfile() { return *m_pProfile; }
    CShellChannel& GetShellChannel() { return m_channel; }
    CSessionEnd* GetSessionEnd() const { return m_pSessionEnd.get(); }
    const CCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }
    // The crash-recovery journal; null for starts that only print or unregister.
    CJournalKeeper* GetJournal() const { return m_pJournal.get(); }
    CAppCommands& GetCommands() { return m_commands; }

    // A request from the shell channel, when no dialog is open.
    void OnShellCommand(const CShellCommand& cmd);
    // The user's desktop registration, brought up to date.
    void RegisterShellFileTypes();

private:
    // KarvoApp.cpp
    void LoadTranslations();
    void StartJournal();
    void WatchForTheEnd();
    bool CreateMainFrame();
    void ShowNewGame();
    void ShowMainWindow();
    void UpdateRecentFileMenu();
    // StartModes.cpp
    bool ProcessShellCommand();
    bool OpenFromCommandLine();
    bool PrintFromCommandLine();
    bool ExportPictureFromCommandLine();
    bool Unregister();
    // ShellOpen.cpp
    void AwaitShellOpen();

    CAppEnvironment m_env;
    CQtUserInterface m_ui;
    QTranslator m_qtTranslator;
    std::unique_ptr<CProfileSettings> m_pProfile;
    CCommandLineInfo m_cmdInfo;
    CKarvoDoc m_doc;                           // outlives the frame and its views
    CKarvoDocManager m_docManager;
    CAppCommands m_commands;
    std::unique_ptr<CJournalKeeper> m_pJournal;   // after the document, before the frame
    CShellChannel m_channel;
    CShellRequests m_shellRequests;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CTerminationSignals> m_pTermination;
    std::unique_ptr<CSessionEnd> m_pSessionEnd;
    bool m_bAwaitingShellOpen = false;         // "dde": no window until a game is asked for
    bool m_bEnding = false;                    // a signal asked the program to end
    int m_nExitCode = 0;
};
