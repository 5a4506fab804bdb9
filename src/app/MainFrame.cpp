#include "app/MainFrame.h"
#include "framework/qt/QtText.h"

#include "app/CommandActions.h"
#include "app/CommandTable.h"
#include "app/FontconfigWarmup.h"
#include "app/KeyIndicators.h"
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

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QWindow>

#include <algorithm>

namespace {

// Twenty-one spaces between the two halves.
const char kFrameTitle[] = "Lumi式三色围棋Karvo1.1                     …… Lumi three colors Go Lumi围 ……";

// Window styles as the document template gives them.
constexpr unsigned kStyleCaption = 0x00C00000;
constexpr unsigned kStyleSysMenu = 0x00080000;
constexpr unsigned kStyleMinimizeBox = 0x00020000;
constexpr unsigned kStyleMaximizeBox = 0x00010000;
constexpr unsigned kStyleOverlappedWindow = 0x00CF0000;
// Would write the document's name into the title; the frame's title is fixed.
constexpr unsigned kStyleAddToTitle = 0x8000;

constexpr unsigned kIndicators[] = {0, StdCmd::IndicatorCaps, StdCmd::IndicatorNum, StdCmd::IndicatorScroll};


} // namespace

CMainFrame::CMainFrame(CKarvoDoc& doc, CCmdTarget* pApp, unsigned nIDResource) : m_doc(doc), m_pApp(pApp)
{
    m_pDocTarget = std::make_unique<CUpdateOnlyTarget>([&doc](unsigned nID) { return DocumentCommandEnabled(doc, nID); });
    m_pActions = std::make_unique<CCommandActions>(this);
    MapFrameCommands();

    CCreateStruct cs{kStyleOverlappedWindow | kStyleAddToTitle};
    if (!PreCreateWindow(cs))
        return;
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

    // What the commands' states follow: the record and the modified flag.
    m_doc.SetChangeListener([this] { UpdateCommandUI(); });
    ShowIdle();
    UpdateLockKeys();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    m_doc.SetChangeListener(nullptr);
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

bool CMainFrame::PreCreateWindow(CCreateStruct& cs)
{
    cs.style &= ~kStyleAddToTitle;
    Qt::WindowFlags flags = Qt::Window;
    if ((cs.style & kStyleCaption) == kStyleCaption)
        flags |= Qt::WindowTitleHint;
    if (cs.style & kStyleSysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (cs.style & kStyleMinimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (cs.style & kStyleMaximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    return true;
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
    MapUpdate(StdCmd::IndicatorCaps, [this] { return m_bCaps; });
    MapUpdate(StdCmd::IndicatorNum, [this] { return m_bNum; });
    MapUpdate(StdCmd::IndicatorScroll, [this] { return m_bScroll; });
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
    // The separator that closes the recent files' group.
    QAction* pPlaceholder = m_pActions->Action(StdCmd::FileMru1);
    m_recentItems.push_back(pPlaceholder);
    const QList<QAction*> fileItems = m_pFileMenu->actions();
    m_pRecentEnd = fileItems.at(fileItems.indexOf(pPlaceholder) + 1);

    m_pActions->Action(StdCmd::ViewToolBar)->setCheckable(true);
    m_pActions->Action(StdCmd::ViewStatusBar)->setCheckable(true);
}

void CMainFrame::ConnectActions()
{
    for (const auto& [nID, pAction] : m_pActions->All()) {
        const unsigned nCommand = nID;
        connect(pAction, &QAction::triggered, this, [this, nCommand] { RouteCommand(nCommand); });
        // The prompt of whatever is highlighted, greyed or not: its own, empty when it has none.
        connect(pAction, &QAction::hovered, this, [this, pAction] { ShowPrompt(pAction); });
        // The keys work in the whole window, whether or not a menu or the tool bar shows the command.
        if (!pAction->shortcuts().isEmpty())
            addAction(pAction);
    }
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
    for (QAction* pAction : m_recentItems)
        m_pFileMenu->removeAction(pAction);
    m_recentItems.clear();

    constexpr qsizetype kMaxSlots = StdCmd::FileMruLast - StdCmd::FileMru1 + 1;
    m_nRecentFiles = static_cast<std::size_t>(std::min(texts.size(), kMaxSlots));
    auto addItem = [this](unsigned nID, const QString& text) {
        const bool bNew = m_pActions->Find(nID) == nullptr;
        QAction* pAction = m_pActions->Action(nID);
        if (bNew) {
            connect(pAction, &QAction::triggered, this, [this, nID] { RouteCommand(nID); });
            connect(pAction, &QAction::hovered, this, [this, pAction] { ShowPrompt(pAction); });
        }
        pAction->setText(text);
        m_pFileMenu->insertAction(m_pRecentEnd, pAction);
        m_recentItems.push_back(pAction);
    };
    if (m_nRecentFiles == 0) {
        const auto file = MenuTree().front().items;
        const auto it = std::find_if(file.begin(), file.end(), [](const CMenuItem& item) { return item.nID == StdCmd::FileMru1; });
        addItem(StdCmd::FileMru1, QString::fromUtf8(it->pszText));
    }
    for (std::size_t i = 0; i < m_nRecentFiles; ++i)
        addItem(StdCmd::FileMru1 + static_cast<unsigned>(i), texts[static_cast<qsizetype>(i)]);
    UpdateCommandUI();
}

QStringList CMainFrame::GetRecentFileMenu() const
{
    QStringList texts;
    for (std::size_t i = 0; i < m_nRecentFiles; ++i)
        texts.push_back(m_recentItems[i]->text());
    return texts;
}

std::optional<bool> CMainFrame::OnUpdateCmdUI(unsigned nID) const
{
    // A recent-file slot without a file (the placeholder among them) is greyed.
    if (nID >= StdCmd::FileMru1 && nID <= StdCmd::FileMruLast && nID - StdCmd::FileMru1 >= m_nRecentFiles)
        return false;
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

void CMainFrame::UpdateLockKeys()
{
    const CLockKeys keys = QueryLockKeys();
    if (keys.bCaps == m_bCaps && keys.bNum == m_bNum && keys.bScroll == m_bScroll)
        return;
    m_bCaps = keys.bCaps;
    m_bNum = keys.bNum;
    m_bScroll = keys.bScroll;
    UpdateCommandUI();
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
    switch (pEvent->type()) {
    case QEvent::StatusTip:
        // The message pane follows the highlighted action itself (see
        // ConnectActions); Qt's own status tips would write over it, and cannot
        // tell an empty prompt from none.
        return true;
    case QEvent::Show:
        // The lock keys change with key events anywhere in the window.
        if (!m_bWatchingKeys && windowHandle()) {
            windowHandle()->installEventFilter(this);
            m_bWatchingKeys = true;
        }
        break;
    case QEvent::WindowActivate:
        UpdateLockKeys();   // they may have changed in another program
        break;
    default:
        break;
    }
    return QMainWindow::event(pEvent);
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyRelease)
        UpdateLockKeys();
    return QMainWindow::eventFilter(pWatched, pEvent);
}
