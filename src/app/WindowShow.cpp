#include "app/WindowShow.h"

#include "app/MainFrame.h"
#include "view/KarvoView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Longest wait for the window system to show the new window before the loop runs.
constexpr int kMaxExposeWaitMs = 2000;
// How often that wait looks at the clock.
constexpr int kExposePollMs = 20;

// Notes that a widget has had a paint event.
class CPaintSeen : public QObject
{
public:
    explicit CPaintSeen(QWidget* pWidget) : m_pWidget(pWidget) { pWidget->installEventFilter(this); }
    ~CPaintSeen() override
    {
        if (m_pWidget)
            m_pWidget->removeEventFilter(this);
    }
    bool Seen() const { return m_bSeen; }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint)
            m_bSeen = true;
        return false;
    }

private:
    QPointer<QWidget> m_pWidget;
    bool m_bSeen = false;
};

} // namespace

void ShowMaximisedAndPainted(CMainFrame& frame)
{
    frame.setWindowState((frame.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    const CPaintSeen boardPainted(frame.GetBoardView());
    frame.showMaximized();
    // Qt paints the window, board and all, as the window system exposes it, a
    // few of its events on. The wait ends with that first frame; what came with
    // it (the activation, the focus) is the loop's. The timer bounds each wait,
    // so a window that is never exposed is painted here all the same.
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.start(kExposePollMs);
    while (!boardPainted.Seen() && frame.windowHandle() && !frame.windowHandle()->isExposed()
           && timer.elapsed() < kMaxExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (!boardPainted.Seen())
        frame.repaint();
}

void BringToFront(CMainFrame* pFrame)
{
    if (!pFrame || !pFrame->isVisible())
        return;
    if (pFrame->isMinimized())
        pFrame->setWindowState(pFrame->windowState() & ~Qt::WindowMinimized);
    pFrame->raise();
    pFrame->activateWindow();
}
