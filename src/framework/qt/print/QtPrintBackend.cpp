// The print module: Qt Print Support behind CPrintBackend. Loaded by the
// program on first use; it uses only Qt and what the calls hand it.
#include "framework/qt/PrintBackend.h"
#include "framework/qt/PrintSetup.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPrintPreviewWidget::ViewMode PreviewModeFor(int nPages)
{
    return nPages == 2 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView;
}

class CQtPrintBackend final : public CPrintBackend
{
public:
    bool HasPrinters() override { return !QPrinterInfo::availablePrinters().isEmpty(); }

    QPrinter* NewPrinter() override { return new QPrinter(QPrinter::ScreenResolution); }

    void DeletePrinter(QPrinter* pPrinter) override { delete pPrinter; }

    bool IsValid(const QPrinter& printer) override { return printer.isValid(); }

    bool ApplySetup(const CPrintSetup& setup, QPrinter& printer) override
    {
        if (CPrintSetup::IsPdfName(setup.m_strPrinterName)) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(setup.m_strPrinterName);
        } else {
            QPrinterInfo info = setup.m_strPrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                                 : QPrinterInfo::printerInfo(setup.m_strPrinterName);
            // Without a default, any installed printer beats none.
            if (info.isNull() && setup.m_strPrinterName.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty())
                info = QPrinterInfo::availablePrinters().constFirst();
            if (info.isNull())
                return false;
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(info.printerName());
        }
        if (setup.m_pageLayout)
            printer.setPageLayout(*setup.m_pageLayout);
        return true;
    }

    void TakeSetup(CPrintSetup& setup, const QPrinter& printer) override
    {
        if (printer.outputFormat() == QPrinter::NativeFormat)
            setup.m_strPrinterName = printer.printerName();
        else if (CPrintSetup::IsPdfName(printer.outputFileName()))
            setup.m_strPrinterName = printer.outputFileName();
        // A file of another name was a one-off: the next job asks again.
        setup.m_pageLayout = printer.pageLayout();
    }

    bool AskPrinter(QPrinter& printer, QWidget* pOwner, const QString& strSetupTitle) override
    {
        QPrintDialog dialog(&printer, pOwner);
        if (!strSetupTitle.isEmpty()) {
            dialog.setWindowTitle(strSetupTitle);
            // Only the printer and its paper are chosen here; the board is always one page.
            dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        }
        return dialog.exec() == QDialog::Accepted;
    }

    bool PrintPage(QPrinter& printer, const std::function<void(QPainter*)>& fnDraw) override
    {
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        // Pictures go to the page (and into a PDF) as they are: the board is a line
        // drawing, which lossy compression would blur.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        fnDraw(&painter);
        return painter.end();
    }

    void Preview(QPrinter& printer, QWidget* pOwner, int& nPages,
                 const std::function<void(QPrinter*)>& fnPaint) override
    {
        QPrintPreviewDialog preview(&printer, pOwner);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, fnPaint);
        auto* pWidget = preview.findChild<QPrintPreviewWidget*>();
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
};

} // namespace

extern "C" Q_DECL_EXPORT CPrintBackend* karvo_print_backend_1()
{
    static CQtPrintBackend s_backend;
    return &s_backend;
}
