#include "app/Printing.h"
#include "framework/qt/QtText.h"

#include "app/MainFrame.h"

#include "framework/core/StandardTexts.h"
#include "framework/core/FileException.h"
#include "framework/core/SafeSaveFile.h"
#include "framework/core/UserInterface.h"
#include "framework/qt/PrintBackend.h"
#include "framework/qt/PrintSetup.h"
#include "framework/qt/View.h"
#include "framework/qtcore/PathText.h"
#include "view/KarvoView.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

void OnFilePrintSetup(QWidget* pOwner)
{
    CPrintBackend* pBackend = PrintBackend();
    if (!pBackend) {
        AfxMessageBox(AfxStr::PrintFailed);
        return;
    }
    if (!pBackend->HasPrinters()) {
        AfxMessageBox(AfxStr::NoPrinter);
        return;
    }
    const CPrinter printer(*pBackend);
    PrintSetup().ApplyTo(printer.Get());
    if (pBackend->AskPrinter(printer.Get(), pOwner, LoadQString(AfxStr::PrintSetupTitle)))
        PrintSetup().TakeFrom(printer.Get());
}

bool IsImageName(const QString& strName)
{
    return strName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

bool SaveViewImage(CView& view, const QString& strPath)
{
    // The view as the screen shows it: its own paint, its size, the screen's density.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!view.grab().toImage().save(&buffer, "PNG"))
        return false;
    // Written like a game record: the old file stays whole if anything fails.
    const std::string strFile = QStringToPath(strPath);
    try {
        CSafeSaveFile file(strFile);
        file.Write(png.constData(), static_cast<std::size_t>(png.size()));
        file.Commit();
    } catch (const CFileException& e) {
        AfxMessageBox(e.GetErrorMessage());
        return false;
    }
    return true;
}

bool PrintDirectOn(CView& view, const QString& strPrinter)
{
    if (IsImageName(strPrinter))
        return SaveViewImage(view, strPrinter);
    if (strPrinter.isEmpty())
        return view.OnFilePrint(true);
    CPrintSetup& setup = PrintSetup();
    const QString strChosen = std::exchange(setup.m_strPrinterName, strPrinter);
    const bool bPrinted = view.OnFilePrint(true);
    setup.m_strPrinterName = strChosen;
    return bPrinted;
}

bool PrintBoardOn(CMainFrame& frame, const QString& strPrinter)
{
    if (!frame.isVisible()) {
        frame.setAttribute(Qt::WA_DontShowOnScreen);
        if (QScreen* pScreen = QGuiApplication::primaryScreen())
            frame.resize(pScreen->availableGeometry().size());
        frame.show();
    }
    const bool bPrinted = PrintDirectOn(*frame.GetBoardView(), strPrinter);
    if (frame.testAttribute(Qt::WA_DontShowOnScreen)) {
        frame.hide();
        frame.setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return bPrinted;
}
