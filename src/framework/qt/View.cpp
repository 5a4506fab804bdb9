#include "framework/qt/View.h"

#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "framework/qt/PrintBackend.h"
#include "framework/qt/PrintSetup.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CView::CView(QWidget* pParent) : QWidget(pParent)
{
    // The erase is ours (OnEraseBkgnd), so Qt must not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
}

void CView::SetDocument(CDocument* pDoc)
{
    if (m_pDocument == pDoc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveObserver(this);
    m_pDocument = pDoc;
    if (m_pDocument)
        m_pDocument->AddObserver(this);
    update();
}

void CView::SetActivationListener(std::function<void(CView*)> fnListener)
{
    m_fnActivated = std::move(fnListener);
}

void CView::OnDocumentChanged(DocChange changes)
{
    // The flag, the path and the title are not drawn.
    if (Any(changes, DocChange::Position | DocChange::Record))
        update();
}

void CView::OnInitialUpdate()
{
    update();
}

bool CView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(QPainter*, CPrintInfo*) {}

void CView::OnEndPrinting(QPainter*, CPrintInfo*) {}

bool CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return true;
    CPrintBackend* pBackend = PrintBackend();
    return pBackend && pBackend->AskPrinter(*pInfo->m_pPrinter, window(), QString());
}

bool CView::PrintPage(QPrinter& printer, CPrintInfo* pInfo)
{
    CPrintBackend* pBackend = PrintBackend();
    return pBackend && pBackend->PrintPage(printer, [this, pInfo](QPainter* pPainter) {
        OnBeginPrinting(pPainter, pInfo);
        OnDraw(pPainter);
        OnEndPrinting(pPainter, pInfo);
    });
}

bool CView::OnFilePrint(bool bDirect)
{
    CPrintBackend* pBackend = PrintBackend();
    if (!pBackend) {
        AfxMessageBox(AfxStr::PrintFailed);
        return false;
    }
    // Screen resolution: the image keeps its pixel size in the printer's units.
    const CPrinter printer(*pBackend);
    const bool bPrinterFound = PrintSetup().ApplyTo(printer.Get());
    if (bDirect && !bPrinterFound) {
        AfxMessageBox(PrintSetup().ProblemText());
        return false;
    }
    CPrintInfo info{&printer.Get(), bDirect, false};
    if (!OnPreparePrinting(&info))
        return false;
    // The dialog may have found no printer either, unless it was told to write a file.
    if (!pBackend->IsValid(printer.Get())) {
        AfxMessageBox(PrintSetup().ProblemText());
        return false;
    }
    if (!PrintPage(printer.Get(), &info)) {
        AfxMessageBox(AfxStr::PrintFailed);
        return false;
    }
    return true;
}

void CView::OnFilePrintPreview()
{
    CPrintBackend* pBackend = PrintBackend();
    if (!pBackend) {
        AfxMessageBox(AfxStr::PrintFailed);
        return;
    }
    const CPrinter printer(*pBackend);
    PrintSetup().ApplyTo(printer.Get());   // without a printer the preview still shows the page
    CPrintInfo info{&printer.Get(), false, true};
    if (!OnPreparePrinting(&info))
        return;
    pBackend->Preview(printer.Get(), window(), PrintSetup().m_nPreviewPages,
                      [this, &info](QPrinter* pPrinter) { PrintPage(*pPrinter, &info); });
}

bool CView::OnEraseBkgnd(QPainter* pDC)
{
    pDC->fillRect(rect(), palette().color(QPalette::Base));
    return true;
}

void CView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnEraseBkgnd(&painter);
    OnDraw(&painter);
}

void CView::mousePressEvent(QMouseEvent* pEvent)
{
    Activate();
    pEvent->accept();
}

// A view draws the same with or without the focus, so gaining or losing it
// repaints nothing (Qt's default repaints the whole view each time).
void CView::focusInEvent(QFocusEvent*)
{
    Activate();
}

void CView::focusOutEvent(QFocusEvent*) {}

void CView::Activate()
{
    if (m_fnActivated)
        m_fnActivated(this);
}
