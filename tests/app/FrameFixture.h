#pragma once

#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "framework/qt/MessageSink.h"
#include "model/KarvoDoc.h"
#include "framework/qt/StandardCommands.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

// Stands in for the application at the end of the route: handles the commands
// it is given and logs every one it runs.
class CStandInApp : public CCmdTarget
{
public:
    CStandInApp(std::initializer_list<unsigned> handled)
    {
        for (unsigned nID : handled)
            Handle(nID);
    }
    void Handle(unsigned nID)
    {
        MapCommand(nID, [this, nID] { m_ran.push_back(nID); });
    }
    std::vector<unsigned> Take() { return std::exchange(m_ran, {}); }

private:
    std::vector<unsigned> m_ran;
};

// The commands the application carries out.
inline std::initializer_list<unsigned> AppCommands()
{
    using namespace StdCmd;
    static const std::initializer_list<unsigned> ids = {FileNew, FileOpen, FileSave, FileSaveAs, FilePrintSetup,
                                                        FileMru1, FileMru1 + 1, FileMru1 + 2, FileMru1 + 3,
                                                        AppAbout, AppExit};
    return ids;
}

// A frame on a new game, with the application standing in.
class FrameTest : public testing::Test
{
protected:
    FrameTest() : app(AppCommands()), frame(doc, &app) { doc.OnNewDocument(); }

    void ShowActive(int width = 1024, int height = 760)
    {
        frame.resize(width, height);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    void Click(QWidget* pWidget, QPoint at) { QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, at); }
    // Plays n stones down the first column.
    void PlayStones(int n)
    {
        for (int i = 0; i < n; ++i)
            doc.PlayStone(1 + i, 1);
    }
    QAction* Button(int nRank) const { return frame.GetToolBar()->GetButtons().at(static_cast<std::size_t>(nRank - 1)).pAction; }
    QWidget* ButtonWidget(int nRank) const { return frame.GetToolBar()->GetButtons().at(static_cast<std::size_t>(nRank - 1)).pButton; }
    // The popup showing nID's item.
    QMenu* MenuOf(unsigned nID) const
    {
        for (QObject* pHolder : frame.GetMenuItem(nID)->associatedObjects())
            if (auto* pMenu = qobject_cast<QMenu*>(pHolder))
                return pMenu;
        return nullptr;
    }
    // Every menu item and button issuing nID; each must agree with the route.
    std::vector<QAction*> ItemsOf(unsigned nID) const
    {
        std::vector<QAction*> items;
        if (QAction* pItem = frame.GetMenuItem(nID))
            items.push_back(pItem);
        for (const CToolBarButton& button : frame.GetToolBar()->GetButtons())
            if (button.nID == nID)
                items.push_back(button.pAction);
        return items;
    }

    CMessageSink sink;
    CStandInApp app;
    CKarvoDoc doc;
    CMainFrame frame;
};
