// A whole run of the program as a player makes it: start, New, stones placed
// with the mouse, Save, New, Open, quit. Under the sanitizers this run is the
// leak check of the program; the second test leaks on purpose, to show that
// the check sees a leak of ours even when Qt's event loop is below it.
#include "app/KarvoApp.h"
#include "app/MainFrame.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"
#include "framework/core/DocumentManager.h"
#include "framework/core/UserInterface.h"
#include "model/KarvoDoc.h"
#include "view/BoardGeometry.h"
#include "view/KarvoView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// The dialogs answered from a script: one file to save to and to open again,
// "No" to every save prompt, and every message kept.
class CScriptedUserInterface : public CUserInterface
{
public:
    explicit CScriptedUserInterface(std::string strFile) : m_strFile(std::move(strFile)) {}

    void ShowMessage(const std::string& strText) override { m_messages.push_back(strText); }
    PromptAnswer AskYesNoCancel(const std::string&) override { return PromptAnswer::No; }
    std::optional<std::string> ChooseFileToOpen() override { return m_strFile; }
    std::optional<std::string> ChooseFileToSave(const std::string&) override { return m_strFile; }

    std::vector<std::string> m_messages;

private:
    std::string m_strFile;
};

// The start as the application offers it, with or without the command line (a
// template, so that only the form it has is compiled).
template <class App>
bool Start(App& app)
{
    if constexpr (requires { app.InitInstance(QStringList{}); })
        return app.InitInstance(QStringList{});
    else
        return app.InitInstance();
}

class ScriptedRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Settings and the desktop registration land in the run's own folders.
        for (const char* szVar : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(szVar, m_home.filePath(QString::fromLatin1(szVar)).toLocal8Bit());
    }

    QTemporaryDir m_home;
};

TEST_F(ScriptedRun, NewMovesSaveOpenQuit)
{
    const std::string strFile = m_home.filePath(QStringLiteral("game.krv")).toStdString();
    CScriptedUserInterface ui(strFile);
    {
        CKarvoApp app;
        ASSERT_TRUE(Start(app));
        SetUserInterface(&ui);
        CMainFrame* pFrame = app.GetMainFrame();
        ASSERT_NE(pFrame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pFrame));
        CKarvoView* pView = pFrame->GetBoardView();
        ASSERT_NE(pView, nullptr);
        CKarvoDoc& doc = app.GetDocument();

        // The file commands go through the application once it handles them;
        // until then the framework's document handling stands in for it.
        CDocumentManager standIn(doc, ".krv");
        auto fileCommand = [&](unsigned nID) {
            if (app.GetCommands().HasHandler(nID))
                return pFrame->RouteCommand(nID);
            switch (nID) {
            case StdCmd::FileNew: return standIn.OnFileNew();
            case StdCmd::FileOpen: return standIn.OnFileOpen() == OpenResult::Opened;
            case StdCmd::FileSave: return standIn.OnFileSave();
            }
            return false;
        };

        ASSERT_TRUE(fileCommand(StdCmd::FileNew));
        const CBoardGeometry geometry = kBoardGeometry;
        for (BoardPoint p : {BoardPoint{4, 4}, BoardPoint{16, 16}, BoardPoint{4, 16}, BoardPoint{10, 10}}) {
            QTest::mouseClick(pView, Qt::LeftButton, Qt::NoModifier, {geometry.LineX(p.col), geometry.LineY(p.row)});
            QApplication::processEvents();
        }
        ASSERT_EQ(doc.MoveCount(), 4);
        EXPECT_TRUE(pFrame->RouteCommand(KarvoCmd::StepBack));
        EXPECT_TRUE(pFrame->RouteCommand(KarvoCmd::GoToEnd));

        ASSERT_TRUE(fileCommand(StdCmd::FileSave));
        EXPECT_TRUE(std::filesystem::exists(strFile));
        EXPECT_FALSE(doc.IsModified());

        ASSERT_TRUE(fileCommand(StdCmd::FileNew));
        EXPECT_EQ(doc.MoveCount(), 0);
        ASSERT_TRUE(fileCommand(StdCmd::FileOpen));
        EXPECT_EQ(doc.MoveCount(), 4);
        EXPECT_EQ(doc.CurrentMove(), 4);
        pView->repaint();

        pFrame->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    SetUserInterface(nullptr);
    EXPECT_TRUE(ui.m_messages.empty()) << ui.m_messages.front();
}

// Memory of ours lost inside a handler that Qt's event loop calls: the stack
// runs through Qt, and the leak must still count as ours. Run on its own by
// the leak check's own test.
int* volatile g_pLost = nullptr;

[[gnu::noinline]] void LoseMemoryOnPurpose()
{
    g_pLost = new int[16]{1};
}

TEST(LeakCheck, DISABLED_OwnLeakOnPurpose)
{
    QTimer::singleShot(0, [] { LoseMemoryOnPurpose(); });
    QApplication::processEvents();
    ASSERT_NE(g_pLost, nullptr);
    g_pLost = nullptr;
}

} // namespace
