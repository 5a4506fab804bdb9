#include "framework/qt/PrintSetup.h"

#include "framework/core/StandardTexts.h"

#include "framework/qt/PrintBackend.h"

bool CPrintSetup::ApplyTo(QPrinter& printer) const
{
    CPrintBackend* pBackend = PrintBackend();
    return pBackend && pBackend->ApplySetup(*this, printer);
}

void CPrintSetup::TakeFrom(const QPrinter& printer)
{
    if (CPrintBackend* pBackend = PrintBackend())
        pBackend->TakeSetup(*this, printer);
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
