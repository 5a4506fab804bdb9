#include "app/MainFrame.h"

#include "app/resources/CommandIds.h"
#include "info/KarvoInfoView.h"
#include "view/KarvoView.h"

#include <QSplitter>

namespace {

// Twenty-one spaces between the two halves.
const char kFrameTitle[] = "Lumi式三色围棋Karvo1.1                     …… Lumi three colors Go Lumi围 ……";

} // namespace

CMainFrame::CMainFrame(CKarvoDoc& doc, CCmdTarget* pApp) : m_pApp(pApp)
{
    // The title never follows the document's name.
    setWindowTitle(QString::fromUtf8(kFrameTitle));
    m_pDocTarget = std::make_unique<CUpdateOnlyTarget>([&doc](unsigned nID) { return doc.CommandEnabled(nID); });
    // With another pane active the null moves land here and do nothing.
    for (unsigned nID : {KarvoCmd::NullMove, KarvoCmd::NullMoves3, KarvoCmd::NullMoves5, KarvoCmd::NullToMove60})
        MapCommand(nID, [this] { OnNullMoveCommand(); });
    OnCreateClient(doc);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnCreateClient(CKarvoDoc& doc)
{
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setChildrenCollapsible(true);
    m_pBoardView = new CKarvoView(m_wndSplitter);
    m_pInfoView = new CKarvoInfoView(m_wndSplitter);
    for (CView* pView : {static_cast<CView*>(m_pBoardView), static_cast<CView*>(m_pInfoView)}) {
        pView->SetDocument(&doc);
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
}

void CMainFrame::SetActiveView(CView* pView)
{
    if (pView == m_pBoardView || pView == m_pInfoView)
        m_pActiveView = pView;
}

CCommandRoute CMainFrame::GetRoute() const
{
    return CCommandRoute{m_pActiveView, m_pDocTarget.get(), const_cast<CMainFrame*>(this), m_pApp};
}

void CMainFrame::SetRecentFileMenu(const QStringList& texts)
{
    m_recentFileTexts = texts;
}
