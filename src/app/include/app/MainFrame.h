#pragma once

#include "resources/ResourceIds.h"
#include "framework/qt/CmdTarget.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CKarvoDoc;
class CKarvoInfoView;
class CKarvoView;
class CStatusBar;
class CToolBar;
class CView;
class QMenu;
class QSplitter;

// The main window: the fixed title, the menu, the accelerator keys, the tool
// bar, the status bar and the splitter with the board on the left and the info
// panel on the right. Commands start here and travel the route active view, its
// document, this frame, the application; whatever nobody on the route handles
// is shown disabled, and one pass over every menu item, button and indicator
// derives their states from that route.
class CMainFrame : public QMainWindow, public CCmdTarget
{
public:
    static constexpr int kBoardPaneWidth = 750;
    static constexpr int kInfoPaneWidth = 200;

    // Creates the window from resource nIDResource (menu, keys, tool bar). When
    // that fails the frame is left half built: see IsCreated.
    explicit CMainFrame(CKarvoDoc& doc, CCmdTarget* pApp = nullptr, unsigned nIDResource = Res::MainFrame);
    ~CMainFrame() override;

    // The frame as the document template makes it: null, after the message
    // "建立空文档失败。", when its creation fails.
    static std::unique_ptr<CMainFrame> LoadFrame(CKarvoDoc& doc, CCmdTarget* pApp = nullptr,
                                                 unsigned nIDResource = Res::MainFrame);
    bool IsCreated() const { return m_bCreated; }

    CKarvoView* GetBoardView() const { return m_pBoardView; }
    CKarvoInfoView* GetInfoView() const { return m_pInfoView; }
    QSplitter* GetSplitter() const { return m_wndSplitter; }
    CToolBar* GetToolBar() const { return m_wndToolBar; }
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    QMenu* FileMenu() const { return m_pFileMenu; }
    // The menu item issuing nID; null when the menu has none.
    QAction* GetMenuItem(unsigned nID) const;

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);

    CCommandRoute GetRoute() const;
    bool IsCommandEnabled(unsigned nID) const { return GetRoute().IsEnabled(nID); }
    // Carries nID along the route; false when it is disabled or nobody handled it.
    bool RouteCommand(unsigned nID) const { return GetRoute().Execute(nID); }

    // Brings every menu item, button and status indicator up to date. Runs
    // whenever the program falls idle, when a menu opens and before a key's command.
    void UpdateCommandUI();

    // Puts one item per text (already numbered, "&1 game.krv") where the recent
    // files go, issuing 57616 and up; no texts leave the greyed placeholder.
    void SetRecentFileMenu(const QStringList& texts);
    // The texts of the recent files the menu lists now.
    QStringList GetRecentFileMenu() const;

    std::optional<bool> OnUpdateCmdUI(unsigned nID) const override;

protected:
    struct CCreateStruct
    {
        unsigned style;
    };
    bool PreCreateWindow(CCreateStruct& cs);
    int OnCreate(unsigned nIDResource);
    bool OnCreateClient();

    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildMenu();
    void BuildAccelerators();
    void MapFrameCommands();
    void AddCommandItem(unsigned nID, QAction* pAction);
    void OnAccelerator(unsigned nID);
    void ShowPrompt(unsigned nID);
    void ShowIdle();
    void OnNullMoveCommand() {}
    void OnNextPane();
    static void ToggleBar(QWidget* pBar);

    CKarvoDoc& m_doc;
    CCmdTarget* m_pApp;
    std::unique_ptr<CCmdTarget> m_pDocTarget;
    bool m_bCreated = false;

    CStatusBar* m_wndStatusBar = nullptr;
    CToolBar* m_wndToolBar = nullptr;
    QSplitter* m_wndSplitter = nullptr;
    CKarvoView* m_pBoardView = nullptr;
    CKarvoInfoView* m_pInfoView = nullptr;
    CView* m_pActiveView = nullptr;

    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentEnd = nullptr;            // the separator after the recent files
    std::vector<QAction*> m_recentItems;
    std::size_t m_nRecentFiles = 0;

    // Every menu item and button with the command it issues.
    std::vector<std::pair<unsigned, QAction*>> m_commandItems;
    std::unordered_map<const QObject*, unsigned> m_buttonCommands;   // tool buttons, for their prompts

    bool m_bLockKeysStale = true;
    bool m_bCaps = false;
    bool m_bNum = false;
    bool m_bScroll = false;
    bool m_bUpdating = false;
};
