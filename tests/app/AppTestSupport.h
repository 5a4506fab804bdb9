#pragma once

// A Karvo started the way the program starts, but on its own folders: settings
// in a file of a temporary folder, the desktop files under a temporary
// $XDG_DATA_HOME, a shell channel of its own, and a scripted user.
#include "app/KarvoApp.h"
#include "app/MainFrame.h"
#include "framework/FileTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

class AppTest : public testing::Test
{
protected:
    AppTest()
    {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome.path.string()));
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(stateHome.path.string()));
        m_pSettings = std::make_unique<QSettings>(QString::fromStdString(config / "Karvo.conf"),
                                                  QSettings::IniFormat);
    }

    CAppEnvironment Env()
    {
        static int nChannel = 0;
        return {&ui, m_pSettings.get(),
                QStringLiteral("karvo-test-%1-%2").arg(::getpid()).arg(++nChannel), 300,
                JournalFolder(), pJournalCalls};
    }
    // Starts a fresh application with args.
    bool Start(const QStringList& args)
    {
        app.reset();
        app = std::make_unique<CKarvoApp>(Env());
        return app->InitInstance(args);
    }
    CMainFrame* Frame() const { return app ? app->GetMainFrame() : nullptr; }
    std::string JournalFolder() const { return stateHome / "Karvo"; }
    QSettings& Settings() { return *m_pSettings; }
    // A game record of n stones down the first column.
    std::string Record(const std::string& name, int n)
    {
        Bytes bytes{static_cast<std::uint8_t>(n), 0};
        for (int i = 1; i <= n; ++i)
            for (int v : {i, 1})
                bytes.insert(bytes.end(), {static_cast<std::uint8_t>(v), 0, 0, 0});
        WriteBytes(folder / name, bytes);
        return folder / name;
    }

    ScriptedUI ui;
    TempDir dataHome;
    TempDir stateHome;
    CFileCalls* pJournalCalls = nullptr;   // null: the system's
    TempDir config;
    TempDir folder;
    std::unique_ptr<CKarvoApp> app;   // after the scripted user, so it goes first

private:
    std::unique_ptr<QSettings> m_pSettings;
};

// Runs fnInspect on the modal window of type T once it is open, then closes it
// with fnClose (reject by default). A later timer rejects anything left, so a
// test never blocks.
template <class T>
void WhenModalOpens(std::function<void(T*)> fnInspect, std::function<void(T*)> fnClose = {})
{
    QTimer::singleShot(0, [fnInspect, fnClose] {
        auto* pWindow = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!pWindow) {
            ADD_FAILURE() << "no modal window of the expected type";
            return;
        }
        fnInspect(pWindow);
        if (fnClose)
            fnClose(pWindow);
        else
            pWindow->reject();
    });
    QTimer::singleShot(10000, [] {
        while (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            pDialog->reject();
    });
}
