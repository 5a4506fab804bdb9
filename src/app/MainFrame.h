#pragma once

#include "framework/qt/CmdTarget.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CKarvoDoc;
class CKarvoInfoView;
class CKarvoView;
class CView;
class QSplitter;

// The main window: the fixed title and the splitter with the board on the left
// and the info panel on the right. Commands start here and travel the route
// active view, its document, this frame, the application.
class CMainFrame : public QMainWindow, public CCmdTarget
{
public:
    static constexpr int kBoardPaneWidth = 750;
    static constexpr int kInfoPaneWidth = 200;

    explicit CMainFrame(CKarvoDoc& doc, CCmdTarget* pApp = nullptr);
    ~CMainFrame() override;

    CKarvoView* GetBoardView() const { return m_pBoardView; }
    CKarvoInfoView* GetInfoView() const { return m_pInfoView; }
    QSplitter* GetSplitter() const { return m_wndSplitter; }

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pView);

    CCommandRoute GetRoute() const;
    bool IsCommandEnabled(unsigned nID) const { return GetRoute().IsEnabled(nID); }
    // Carries nID along the route; false when it is disabled or nobody handled it.
    bool RouteCommand(unsigned nID) const { return GetRoute().Execute(nID); }

    // The recent files in the File menu, already formatted; entry i issues 57616 + i.
    void SetRecentFileMenu(const QStringList& texts);
    const QStringList& GetRecentFileMenu() const { return m_recentFileTexts; }

private:
    void OnCreateClient(CKarvoDoc& doc);
    void OnNullMoveCommand() {}

    CCmdTarget* m_pApp;
    std::unique_ptr<CUpdateOnlyTarget> m_pDocTarget;
    QSplitter* m_wndSplitter = nullptr;
    CKarvoView* m_pBoardView = nullptr;
    CKarvoInfoView* m_pInfoView = nullptr;
    CView* m_pActiveView = nullptr;
    QStringList m_recentFileTexts;
};
