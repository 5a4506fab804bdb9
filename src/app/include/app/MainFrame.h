#pragma once

#include "resources/ResourceIds.h"
#include "framework/core/Document.h"
#include "framework/qt/CmdTarget.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CCommandActions;
class CKarvoDoc;
class CKarvoInfoView;
class CKarvoView;
class CKeyIndicators;
class CRecentFileMenu;
class CStatusBar;
class CToolBar;
class CView;
class QMenu;
class QProxyStyle;
class QSplitter;

// The main window: the fixed title, the menu, the accelerator keys, the tool
// bar, the status bar and the splitter with the board on the left and the info
// panel on the right. Commands start here and travel the route active view, its
// document, this frame, the application; whatever nobody on the route handles
// is shown disabled. Each command has one action, shared by its menu item and
// its button and carrying its keys; one pass over every action derives their
// states from the route, run whenever something they depend on changes.
class CMainFrame : public QMainWindow, public CCmdTarget, private CDocumentObserver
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
    // The action of nID (menu item, button and keys alike); null when none.
    QAction* GetCommandAction(unsigned nID) const;

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);

    CCommandRoute GetRoute() const;
    bool IsCommandEnabled(unsigned nID) const { return GetRoute().IsEnabled(nID); }
    // Carries nID along the route; false when it is disabled or nobody handled
    // it. The states of all commands follow.
    bool RouteCommand(unsigned nID);

    // Brings every action (menu item, button, keys) and status indicator up to
    // date. Runs after every command, when the document's record or modified
    // flag changes, when the active pane, the bars or the recent files change,
    // and when a menu opens.
    void UpdateCommandUI();

    // Where the window stands when it is not maximised (see the .cpp).
    QRect NormalGeometry() const;

    // Puts one item per text (already numbered, "&1 game.krv") where the recent
    // files go, issuing 57616 and up; no texts leave the greyed placeholder.
    void SetRecentFileMenu(const QStringList& texts);
    // The texts of the recent files the menu lists now.
    QStringList GetRecentFileMenu() const;

    std::optional<bool> OnUpdateCmdUI(unsigned nID) const override;

protected:
    int OnCreate(unsigned nIDResource);
    bool OnCreateClient();

    bool event(QEvent* pEvent) override;

private:
    // The commands' states follow the position, the record and the modified flag.
    void OnDocumentChanged(DocChange changes) override;

    void BuildMenu();
    void ConnectActions();
    void ConnectAction(QAction* pAction);
    void MapFrameCommands();
    void ShowPrompt(const QAction* pAction);
    void ShowIdle();
    void OnNullMoveCommand() {}
    void OnNextPane();
    static void ToggleBar(QWidget* pBar);

    CKarvoDoc& m_doc;
    CCmdTarget* m_pApp;
    std::unique_ptr<CCmdTarget> m_pDocTarget;
    std::unique_ptr<CCommandActions> m_pActions;
    QProxyStyle* m_pMenuStyle = nullptr;
    bool m_bCreated = false;

    CStatusBar* m_wndStatusBar = nullptr;
    CToolBar* m_wndToolBar = nullptr;
    QSplitter* m_wndSplitter = nullptr;
    CKarvoView* m_pBoardView = nullptr;
    CKarvoInfoView* m_pInfoView = nullptr;
    CView* m_pActiveView = nullptr;

    QMenu* m_pFileMenu = nullptr;
    std::unique_ptr<CRecentFileMenu> m_pRecentFiles;
    CKeyIndicators* m_pKeyIndicators = nullptr;
    bool m_bUpdating = false;
};
