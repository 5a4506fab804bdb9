#include "framework/qt/PrintSetup.h"

#include "framework/core/StandardTexts.h"

#include <QPrinter>
#include <QPrinterInfo>

bool CPrintSetup::IsPdfName(const QString& strName)
{
    return strName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool CPrintSetup::ApplyTo(QPrinter& printer) const
{
    if (IsPdfName(m_strPrinterName)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_strPrinterName);
    } else {
        QPrinterInfo info = m_strPrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                       : QPrinterInfo::printerInfo(m_strPrinterName);
        // Without a default, any installed printer beats none.
        if (info.isNull() && m_strPrinterName.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().constFirst();
        if (info.isNull())
            return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(info.printerName());
    }
    if (m_pageLayout)
        printer.setPageLayout(*m_pageLayout);
    return true;
}

void CPrintSetup::TakeFrom(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat)
        m_strPrinterName = printer.printerName();
    else if (IsPdfName(printer.outputFileName()))
        m_strPrinterName = printer.outputFileName();
    // A file of another name was a one-off: the next job asks again.
    m_pageLayout = printer.pageLayout();
}

std::string CPrintSetup::ProblemText() const
{
    if (m_strPrinterName.isEmpty())
        return std::string(LoadString(AfxStr::NoPrinter));
    return FormatString(AfxStr::PrinterNotFound, m_strPrinterName.toStdString());
}

CPrintSetup& PrintSetup()
{
    static CPrintSetup setup;
    return setup;
}
