#include "app/Printing.h"

#include "app/resources/StringTable.h"
#include "framework/core/UserInterface.h"
#include "framework/qt/PrintSetup.h"
#include "framework/qt/View.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

void OnFilePrintSetup(QWidget* pOwner)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        AfxMessageBox(Str::NoPrinter);
        return;
    }
    QPrinter printer(QPrinter::ScreenResolution);
    PrintSetup().ApplyTo(printer);
    QPrintDialog dialog(&printer, pOwner);
    dialog.setWindowTitle(QString::fromUtf8(LoadString(Str::PrintSetupTitle).data()));
    // Only the printer and its paper are chosen here; the board is always one page.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() == QDialog::Accepted)
        PrintSetup().TakeFrom(printer);
}

bool PrintDirectOn(CView& view, const QString& strPrinter)
{
    if (strPrinter.isEmpty())
        return view.OnFilePrint(true);
    CPrintSetup& setup = PrintSetup();
    const QString strChosen = std::exchange(setup.m_strPrinterName, strPrinter);
    const bool bPrinted = view.OnFilePrint(true);
    setup.m_strPrinterName = strChosen;
    return bPrinted;
}
