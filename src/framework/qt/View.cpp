#include "framework/qt/View.h"

#include "framework/core/StandardTexts.h"
#include "framework/core/UserInterface.h"
#include "framework/qt/PrintSetup.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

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
        m_pDocument->RemoveView(this);
}

void CView::SetDocument(CDocument* pDoc)
{
    if (m_pDocument == pDoc)
        return;
    if (m_pDocument)
        m_pDocument->RemoveView(this);
    m_pDocument = pDoc;
    if (m_pDocument)
        m_pDocument->AddView(this);
    update();
}

void CView::SetActivationListener(std::function<void(CView*)> fnListener)
{
    m_fnActivated = std::move(fnListener);
}

void CView::OnUpdate(CDocumentView*, long)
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
    QPrintDialog dialog(pInfo->m_pPrinter, window());
    return dialog.exec() == QDialog::Accepted;
}

bool CView::PrintPage(QPrinter& printer, CPrintInfo* pInfo)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Pictures go to the page (and into a PDF) as they are: the board is a line
    // drawing, which lossy compression would blur.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    OnBeginPrinting(&painter, pInfo);
    OnDraw(&painter);
    OnEndPrinting(&painter, pInfo);
    return painter.end();
}

bool CView::OnFilePrint(bool bDirect)
{
    // Screen resolution: the image keeps its pixel size in the printer's units.
    QPrinter printer(QPrinter::ScreenResolution);
    const bool bPrinterFound = PrintSetup().ApplyTo(printer);
    if (bDirect && !bPrinterFound) {
        AfxMessageBox(PrintSetup().ProblemText());
        return false;
    }
    CPrintInfo info{&printer, bDirect, false};
    if (!OnPreparePrinting(&info))
        return false;
    // The dialog may have found no printer either, unless it was told to write a file.
    if (!printer.isValid()) {
        AfxMessageBox(PrintSetup().ProblemText());
        return false;
    }
    if (!PrintPage(printer, &info)) {
        AfxMessageBox(AfxStr::PrintFailed);
        return false;
    }
    return true;
}

namespace {

QPrintPreviewWidget::ViewMode PreviewModeFor(int nPages)
{
    return nPages == 2 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView;
}

} // namespace

void CView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::ScreenResolution);
    PrintSetup().ApplyTo(printer);   // without a printer the preview still shows the page
    CPrintInfo info{&printer, false, true};
    if (!OnPreparePrinting(&info))
        return;
    QPrintPreviewDialog preview(&printer, window());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this, &info](QPrinter* pPrinter) { PrintPage(*pPrinter, &info); });
    auto* pWidget = preview.findChild<QPrintPreviewWidget*>();
    int& nPages = PrintSetup().m_nPreviewPages;
    if (pWidget && nPages != 0)
        pWidget->setViewMode(PreviewModeFor(nPages));
    preview.exec();
    // The one- or two-page choice made in the preview is the next preview's start.
    if (pWidget && (nPages != 0 || pWidget->viewMode() != PreviewModeFor(1))) {
        if (pWidget->viewMode() == QPrintPreviewWidget::SinglePageView)
            nPages = 1;
        else if (pWidget->viewMode() == QPrintPreviewWidget::FacingPagesView)
            nPages = 2;
    }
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

void CView::focusInEvent(QFocusEvent* pEvent)
{
    Activate();
    QWidget::focusInEvent(pEvent);
}

void CView::Activate()
{
    if (m_fnActivated)
        m_fnActivated(this);
}
