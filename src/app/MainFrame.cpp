#include "app/MainFrame.h"

#include "app/MenuAccessible.h"
#include "framework/qt/QtText.h"

#include "app/CommandActions.h"
#include "app/CommandTable.h"
#include "app/FontconfigWarmup.h"
#include "app/KeyIndicators.h"
#include "app/RecentFileMenu.h"
#include "app/MenuStyle.h"
#include "app/PaneSplitter.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"
#include "framework/core/DocString.h"
#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"
#include "framework/core/UserInterface.h"
#include "info/KarvoInfoView.h"
#include "model/KarvoDoc.h"
#include "view/BoardGeometry.h"
#include "view/KarvoView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

#include <algorithm>

namespace {

// Twenty-one spaces between the two halves.
const char kFrameTitle[] = "Lumi式三色围棋Karvo1.1                     …… Lumi three colors Go Lumi围 ……";

// The template's overlapped window: caption, system menu, sizing border,
// minimise and maximise boxes. The title is the frame's own and never shows
// the document's name.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                         | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                         | Qt::WindowMaximizeButtonHint;

constexpr unsigned kIndicators[] = {0, StdCmd::IndicatorCaps, StdCmd::IndicatorNum, StdCmd::IndicatorScroll};


} // namespace

CMainFrame::CMainFrame(CKarvoDoc& doc, CCmdTarget* pApp, unsigned nIDResource) : m_doc(doc), m_pApp(pApp)
{
    InstallMenuAccessibility();
    m_pDocTarget = std::make_unique<CUpdateOnlyTarget>([&doc](unsigned nID) { return DocumentCommandEnabled(doc, nID); });
    m_pActions = std::make_unique<CCommandActions>(this);
    MapFrameCommands();

    setWindowFlags(kWindowFlags);
    // What the window is created with: menu and keys of the resource, and the
    // title of the document string until OnCreate replaces it.
    setWindowTitle(FromUtf8(GetDocString(DocField::WindowTitle)));
    // The menu stays in the window: asking the desktop for a global menu bar goes
    // over D-Bus, which can stall start-up where no session bus answers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    BuildMenu();
    if (OnCreate(nIDResource) == -1)
        return;
    ConnectActions();
    setGeometry(NormalGeometry());
    m_bCreated = true;

    m_doc.AddObserver(this);
    ShowIdle();
    m_pKeyIndicators = new CKeyIndicators(this, [this] { UpdateCommandUI(); });
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    m_doc.RemoveObserver(this);
}

void CMainFrame::OnDocumentChanged(DocChange changes)
{
    if (Any(changes, DocChange::Position | DocChange::Record | DocChange::Modified))
        UpdateCommandUI();
}

std::unique_ptr<CMainFrame> CMainFrame::LoadFrame(CKarvoDoc& doc, CCmdTarget* pApp, unsigned nIDResource)
{
    auto pFrame = std::make_unique<CMainFrame>(doc, pApp, nIDResource);
    if (pFrame->IsCreated())
        return pFrame;
    pFrame.reset();
    AfxMessageBox(AfxStr::FailedToCreateDoc);
    return nullptr;
}

int CMainFrame::OnCreate(unsigned nIDResource)
{
    // The title first, so that panes and bars are made under the final one.
    setWindowTitle(QString::fromUtf8(kFrameTitle));
    if (!OnCreateClient())
        return -1;

    m_wndToolBar = new CToolBar(this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    if (!m_wndToolBar->LoadToolBar(nIDResource, *m_pActions))
        return -1;
    for (const CToolBarButton& button : m_wndToolBar->GetButtons())
        connect(button.pButton, &CCommandButton::left, this, &CMainFrame::ShowIdle);
    // Hidden or shown by any means (its command, the bars' context menu): the check mark follows.
    connect(m_wndToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandUI);

    // The status bar measures the first text (its panes' widths).
    FinishFontconfigWarmup();
    m_wndStatusBar = new CStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("statusBar"));
    if (!m_wndStatusBar->SetIndicators(kIndicators))
        return -1;
    setStatusBar(m_wndStatusBar);

    // Docked at the top at first; it may float or dock on any side.
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    return 0;
}

bool CMainFrame::OnCreateClient()
{
    m_wndSplitter = new CPaneSplitter(kBoardPaneWidth, this);
    m_wndSplitter->setObjectName(QStringLiteral("splitter"));
    m_wndSplitter->setChildrenCollapsible(true);
    m_pBoardView = new CKarvoView(m_wndSplitter);
    m_pInfoView = new CKarvoInfoView(m_wndSplitter);
    for (CView* pView : {static_cast<CView*>(m_pBoardView), static_cast<CView*>(m_pInfoView)}) {
        pView->SetDocument(&m_doc);
        pView->SetActivationListener([this](CView* pActivated) { SetActiveView(pActivated); });
        pView->setMinimumSize(0, 0);
    }
    // The board column keeps its width; the info panel takes what remains.
    m_wndSplitter->addWidget(m_pBoardView);
    m_wndSplitter->addWidget(m_pInfoView);
    m_wndSplitter->setStretchFactor(0, 0);
    m_wndSplitter->setStretchFactor(1, 1);
    m_wndSplitter->setSizes({kBoardPaneWidth, kInfoPaneWidth});
    setCentralWidget(m_wndSplitter);
    m_pActiveView = m_pBoardView;
    // The board's own keys and wheel take the commands' route; the active pane
    // has the keyboard from the start.
    m_pBoardView->SetCommandRouter([this](unsigned nID) { return RouteCommand(nID); });
    m_pBoardView->setFocus(Qt::OtherFocusReason);
    return true;
}

QRect CMainFrame::NormalGeometry() const
{
    // What un-maximising comes back to: the board column, the bar and a panel of
    // its nominal width, the board's whole height under the bars; on the screen.
    const int nWidth = kBoardPaneWidth + m_wndSplitter->handleWidth() + kInfoPaneWidth;
    const int nHeight = Picture::kBackgroundSize + menuBar()->sizeHint().height() + m_wndToolBar->sizeHint().height()
                        + m_wndStatusBar->sizeHint().height();
    const QRect available = screen()->availableGeometry();
    QRect normal(QPoint(0, 0), QSize(std::min(nWidth, available.width()), std::min(nHeight, available.height())));
    normal.moveCenter(available.center());
    return normal;
}

void CMainFrame::MapFrameCommands()
{
    // With another pane active the null moves land here and do nothing.
    for (unsigned nID : {KarvoCmd::NullMove, KarvoCmd::NullMoves3, KarvoCmd::NullMoves5, KarvoCmd::NullToMove60})
        MapCommand(nID, [this] { OnNullMoveCommand(); });
    // Two panes: the next one and the previous one are the same, the other.
    MapCommand(StdCmd::NextPane, [this] { OnNextPane(); });
    MapCommand(StdCmd::PrevPane, [this] { OnNextPane(); });
    MapCommand(StdCmd::ViewToolBar, [this] { ToggleBar(m_wndToolBar); });
    MapCommand(StdCmd::ViewStatusBar, [this] { ToggleBar(m_wndStatusBar); });
    MapCheck(StdCmd::ViewToolBar, [this] { return m_wndToolBar && !m_wndToolBar->isHidden(); });
    MapCheck(StdCmd::ViewStatusBar, [this] { return m_wndStatusBar && !m_wndStatusBar->isHidden(); });
    // The lock-key panes are lit while their key is on.
    for (unsigned nID : {StdCmd::IndicatorCaps, StdCmd::IndicatorNum, StdCmd::IndicatorScroll})
        MapUpdate(nID, [this, nID] { return m_pKeyIndicators && m_pKeyIndicators->IsOn(nID); });
}

void CMainFrame::BuildMenu()
{
    m_pMenuStyle = new CMenuStyle(this);
    QMenuBar* pBar = menuBar();
    for (const CMenuPopup& popup : MenuTree()) {
        QMenu* pMenu = pBar->addMenu(QString::fromUtf8(popup.pszTitle));
        pMenu->setStyle(m_pMenuStyle);
        for (const CMenuItem& item : popup.items) {
            if (item.nID == 0)
                pMenu->addSeparator();
            else
                pMenu->addAction(m_pActions->Action(item.nID));
        }
        // States are brought up to date as the menu opens.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        connect(pMenu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdle);
        if (!m_pFileMenu)
            m_pFileMenu = pMenu;
    }
    m_pRecentFiles = std::make_unique<CRecentFileMenu>(m_pFileMenu, *m_pActions,
                                                       [this](QAction* pAction) { ConnectAction(pAction); });

    m_pActions->Action(StdCmd::ViewToolBar)->setCheckable(true);
    m_pActions->Action(StdCmd::ViewStatusBar)->setCheckable(true);
}

void CMainFrame::ConnectActions()
{
    for (const auto& entry : m_pActions->All())
        ConnectAction(entry.second);
}

void CMainFrame::ConnectAction(QAction* pAction)
{
    const unsigned nID = pAction->data().toUInt();
    connect(pAction, &QAction::triggered, this, [this, nID] { RouteCommand(nID); });
    // The prompt of whatever is highlighted, greyed or not: its own, empty when it has none.
    connect(pAction, &QAction::hovered, this, [this, pAction] { ShowPrompt(pAction); });
    // The keys work in the whole window, whether or not a menu or the tool bar shows the command.
    if (!pAction->shortcuts().isEmpty())
        addAction(pAction);
}

QAction* CMainFrame::GetMenuItem(unsigned nID) const
{
    QAction* pAction = m_pActions->Find(nID);
    if (!pAction)
        return nullptr;
    const QList<QObject*> holders = pAction->associatedObjects();
    const bool bInMenu = std::any_of(holders.begin(), holders.end(),
                                     [](const QObject* p) { return qobject_cast<const QMenu*>(p) != nullptr; });
    return bInMenu ? pAction : nullptr;
}

QAction* CMainFrame::GetCommandAction(unsigned nID) const
{
    return m_pActions->Find(nID);
}

void CMainFrame::SetRecentFileMenu(const QStringList& texts)
{
    m_pRecentFiles->SetFiles(texts);
    UpdateCommandUI();
}

QStringList CMainFrame::GetRecentFileMenu() const
{
    return m_pRecentFiles->Files();
}

std::optional<bool> CMainFrame::OnUpdateCmdUI(unsigned nID) const
{
    if (const std::optional<bool> slot = m_pRecentFiles ? m_pRecentFiles->SlotEnabled(nID) : std::nullopt)
        return slot;
    return CCmdTarget::OnUpdateCmdUI(nID);
}

void CMainFrame::SetActiveView(CView* pView)
{
    if ((pView == m_pBoardView || pView == m_pInfoView) && pView != m_pActiveView) {
        m_pActiveView = pView;
        UpdateCommandUI();
    }
}

void CMainFrame::OnNextPane()
{
    CView* pOther = m_pActiveView == m_pBoardView ? static_cast<CView*>(m_pInfoView) : m_pBoardView;
    SetActiveView(pOther);
    pOther->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::ToggleBar(QWidget* pBar)
{
    if (pBar)
        pBar->setVisible(pBar->isHidden());
}

bool CMainFrame::RouteCommand(unsigned nID)
{
    const bool bRan = GetRoute().Execute(nID);
    // Whatever the command changed, the states follow (the frame may be gone
    // with the window's end; Execute ran nothing then that touched it).
    UpdateCommandUI();
    return bRan;
}

CCommandRoute CMainFrame::GetRoute() const
{
    return CCommandRoute{m_pActiveView, m_pDocTarget.get(), const_cast<CMainFrame*>(this), m_pApp};
}

void CMainFrame::UpdateCommandUI()
{
    if (m_bUpdating || !m_pActions)
        return;
    m_bUpdating = true;
    const CCommandRoute route = GetRoute();
    for (const auto& [nID, pAction] : m_pActions->All()) {
        pAction->setEnabled(route.IsEnabled(nID));
        if (pAction->isCheckable())
            pAction->setChecked(route.IsChecked(nID));
    }
    if (m_wndStatusBar)
        for (unsigned nID : m_wndStatusBar->GetIndicators())
            if (nID != 0)
                m_wndStatusBar->SetPaneEnabled(nID, route.IsEnabled(nID));
    m_bUpdating = false;
}

void CMainFrame::ShowPrompt(const QAction* pAction)
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetMessageText(pAction->statusTip());
}

void CMainFrame::ShowIdle()
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetMessageText(FromUtf8(LoadString(Str::Idle)));
}

bool CMainFrame::event(QEvent* pEvent)
{
    // The message pane follows the highlighted action itself (see
    // ConnectAction); Qt's own status tips would write over it, and cannot
    // tell an empty prompt from none.
    if (pEvent->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(pEvent);
}
