#include "app/MainFrame.h"
#include "framework/qt/QtText.h"

#include "app/CommandTable.h"
#include "app/KeyIndicators.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "framework/qt/StandardCommands.h"
#include "resources/CommandIds.h"
#include "framework/core/StandardTexts.h"
#include "resources/StringTable.h"
#include "framework/core/UserInterface.h"
#include "info/KarvoInfoView.h"
#include "model/KarvoDoc.h"
#include "view/KarvoView.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>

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
    MapFrameCommands();

    CCreateStruct cs{kStyleOverlappedWindow | kStyleAddToTitle};
    if (!PreCreateWindow(cs))
        return;
    // What the window is created with: menu and keys of the resource, and the
    // title of the document string until OnCreate replaces it.
    const std::string_view docString = LoadString(Str::DocString);
    setWindowTitle(FromUtf8(docString.substr(0, docString.find('\n'))));
    // The menu stays in the window: asking the desktop for a global menu bar goes
    // over D-Bus, which can stall start-up where no session bus answers.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    BuildMenu();
    BuildAccelerators();
    if (OnCreate(nIDResource) == -1)
        return;
    m_bCreated = true;

    // Idle: the moment the event loop has nothing left to do.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CMainFrame::UpdateCommandUI);
    qApp->installEventFilter(this);
    ShowIdle();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame() = default;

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
    if (!m_wndToolBar->LoadToolBar(nIDResource))
        return -1;
    for (const auto& [nID, pAction] : m_wndToolBar->GetButtons()) {
        AddCommandItem(nID, pAction);
        QWidget* pButton = m_wndToolBar->widgetForAction(pAction);
        m_buttonCommands[pButton] = nID;
        pButton->installEventFilter(this);
    }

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
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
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
    return true;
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
    QMenuBar* pBar = menuBar();
    for (const CMenuPopup& popup : MenuTree()) {
        QMenu* pMenu = pBar->addMenu(QString::fromUtf8(popup.pszTitle));
        for (const CMenuItem& item : popup.items) {
            if (item.nID == 0) {
                pMenu->addSeparator();
                continue;
            }
            QAction* pAction = pMenu->addAction(QString::fromUtf8(item.pszText));
            AddCommandItem(item.nID, pAction);
            if (item.nID == StdCmd::FileMru1)
                m_recentItems.push_back(pAction);
        }
        // States are brought up to date as the menu opens; the prompts follow the highlight.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        connect(pMenu, &QMenu::hovered, this, [this](QAction* pAction) {
            if (!pAction->isSeparator() && !pAction->menu())
                ShowPrompt(pAction->data().toUInt());
        });
        connect(pMenu, &QMenu::aboutToHide, this, &CMainFrame::ShowIdle);
        if (!m_pFileMenu)
            m_pFileMenu = pMenu;
    }
    // The separator that closes the recent files' group.
    const QList<QAction*> fileItems = m_pFileMenu->actions();
    const auto it = std::find(fileItems.begin(), fileItems.end(), m_recentItems.front());
    m_pRecentEnd = fileItems.at(it - fileItems.begin() + 1);

    GetMenuItem(StdCmd::ViewToolBar)->setCheckable(true);
    GetMenuItem(StdCmd::ViewStatusBar)->setCheckable(true);
}

void CMainFrame::BuildAccelerators()
{
    for (const CAccelerator& accel : AcceleratorTable()) {
        auto* pShortcut = new QShortcut(QKeySequence(accel.keys), this);
        pShortcut->setContext(Qt::WindowShortcut);
        const unsigned nID = accel.nID;
        connect(pShortcut, &QShortcut::activated, this, [this, nID] { OnAccelerator(nID); });
    }
}

void CMainFrame::AddCommandItem(unsigned nID, QAction* pAction)
{
    pAction->setData(nID);
    m_commandItems.emplace_back(nID, pAction);
    connect(pAction, &QAction::triggered, this, [this, nID] { RouteCommand(nID); });
}

QAction* CMainFrame::GetMenuItem(unsigned nID) const
{
    for (const auto& [nItemID, pAction] : m_commandItems)
        if (nItemID == nID && !qobject_cast<QToolBar*>(pAction->parent()))
            return pAction;
    return nullptr;
}

void CMainFrame::SetRecentFileMenu(const QStringList& texts)
{
    for (QAction* pAction : m_recentItems) {
        std::erase_if(m_commandItems, [pAction](const auto& item) { return item.second == pAction; });
        m_pFileMenu->removeAction(pAction);
        delete pAction;
    }
    m_recentItems.clear();

    constexpr qsizetype kMaxSlots = StdCmd::FileMruLast - StdCmd::FileMru1 + 1;
    m_nRecentFiles = static_cast<std::size_t>(std::min(texts.size(), kMaxSlots));
    auto addItem = [this](unsigned nID, const QString& text) {
        auto* pAction = new QAction(text, m_pFileMenu);
        m_pFileMenu->insertAction(m_pRecentEnd, pAction);
        AddCommandItem(nID, pAction);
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
    if (pView == m_pBoardView || pView == m_pInfoView)
        m_pActiveView = pView;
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

CCommandRoute CMainFrame::GetRoute() const
{
    return CCommandRoute{m_pActiveView, m_pDocTarget.get(), const_cast<CMainFrame*>(this), m_pApp};
}

void CMainFrame::UpdateCommandUI()
{
    if (m_bUpdating)
        return;
    m_bUpdating = true;
    if (m_bLockKeysStale) {
        const CLockKeys keys = QueryLockKeys();
        m_bCaps = keys.bCaps;
        m_bNum = keys.bNum;
        m_bScroll = keys.bScroll;
        m_bLockKeysStale = false;
    }
    const CCommandRoute route = GetRoute();
    for (const auto& [nID, pAction] : m_commandItems) {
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

void CMainFrame::OnAccelerator(unsigned nID)
{
    UpdateCommandUI();
    RouteCommand(nID);
}

void CMainFrame::ShowPrompt(unsigned nID)
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetMessageText(CommandPrompt(nID));
}

void CMainFrame::ShowIdle()
{
    if (m_wndStatusBar)
        m_wndStatusBar->SetMessageText(FromUtf8(LoadString(Str::Idle)));
}

bool CMainFrame::event(QEvent* pEvent)
{
    // The message pane follows the highlighted command itself (an empty prompt
    // included), so Qt's own status tips stay out of it.
    if (pEvent->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(pEvent);
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        if (const auto it = m_buttonCommands.find(pWatched); it != m_buttonCommands.end()) {
            if (pEvent->type() == QEvent::Enter)
                ShowPrompt(it->second);
            else
                ShowIdle();
        }
        break;
    case QEvent::ToolTip:
        // A button without a tool tip shows none (Qt would fall back to its text).
        if (const auto it = m_buttonCommands.find(pWatched); it != m_buttonCommands.end()
            && CommandTooltip(it->second).isEmpty())
            return true;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        m_bLockKeysStale = true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}
