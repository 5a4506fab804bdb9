#include "AppTestSupport.h"

#include "app/Printing.h"
#include "framework/qt/StandardCommands.h"
#include "framework/core/StandardTexts.h"
#include "framework/qt/PrintSetup.h"
#include "view/KarvoView.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegion>

namespace {

bool HavePrinters()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

// Resets the shared printer choice around each test.
class Printing : public AppTest
{
protected:
    ~Printing() override { PrintSetup() = CPrintSetup(); }
};

TEST_F(Printing, APdfNameAsPrinterWritesThatFile)
{
    ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", 7))}));
    const QString strPdf = QString::fromStdString(folder / "Board.PDF");
    EXPECT_TRUE(PrintDirectOn(*Frame()->GetBoardView(), strPdf));
    EXPECT_EQ(ReadBytes(strPdf.toStdString()).size() > 1000, true);
    EXPECT_TRUE(PrintSetup().m_strPrinterName.isEmpty());   // a one-off: the choice is unchanged
}

// The board's picture as the PDF holds it: the largest image, inflated to RGB.
// Empty when the PDF has no image or keeps it lossily (as a JPEG).
QImage EmbeddedBoard(const QByteArray& pdf)
{
    QImage best;
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0; at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const qsizetype nDictEnd = pdf.indexOf(">>", at);
        const QByteArray dict = pdf.mid(at, nDictEnd - at);
        auto number = [&dict](const char* pszKey) {
            const qsizetype k = dict.indexOf(pszKey);
            return k < 0 ? 0 : dict.mid(k + qstrlen(pszKey)).trimmed().split(' ').front().split('\n').front().toInt();
        };
        const int nWidth = number("/Width");
        const int nHeight = number("/Height");
        if (!dict.contains("/FlateDecode") || !dict.contains("/DeviceRGB") || number("/BitsPerComponent") != 8
            || nWidth * nHeight <= best.width() * best.height())
            continue;
        qsizetype nData = pdf.indexOf("stream", nDictEnd) + 6;
        nData += pdf.at(nData) == '\r' ? 2 : 1;
        const qsizetype nEnd = pdf.indexOf("endstream", nData);
        QByteArray packed(4, '\0');
        const quint32 nSize = static_cast<quint32>(nWidth) * static_cast<quint32>(nHeight) * 3;
        for (int i = 0; i < 4; ++i)
            packed[i] = static_cast<char>(nSize >> (24 - 8 * i));
        packed += pdf.mid(nData, nEnd - nData);
        const QByteArray rgb = qUncompress(packed);
        if (rgb.size() != static_cast<qsizetype>(nSize))
            continue;
        best = QImage(reinterpret_cast<const uchar*>(rgb.constData()), nWidth, nHeight, nWidth * 3,
                      QImage::Format_RGB888).copy();
    }
    return best;
}

// The board's picture goes into the PDF as the view's own pixels; the marker
// and the move numbers are drawn over it as vector shapes and text, so they
// are left out of the comparison (the squares of the last ten moves).
TEST_F(Printing, APdfHoldsTheBoardLosslesslyPixelForPixel)
{
    for (int nMoves : {0, 12}) {
        SCOPED_TRACE(nMoves);
        ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", nMoves))}));
        const QString strPdf = QString::fromStdString(folder / "board.pdf");
        CKarvoView* pView = Frame()->GetBoardView();
        ASSERT_TRUE(PrintDirectOn(*pView, strPdf));
        const Bytes bytes = ReadBytes(strPdf.toStdString());
        const QByteArray pdf(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        EXPECT_FALSE(pdf.contains("/DCTDecode")) << "a JPEG in the page";
        const QImage page = EmbeddedBoard(pdf);
        ASSERT_FALSE(page.isNull()) << "no losslessly kept picture in the page";
        const QImage screen = pView->grab().toImage().convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(page.size(), screen.size());

        const CKarvoDoc& doc = app->GetDocument();
        const CBoardGeometry geometry = kBoardGeometry;
        QRegion drawnOver;
        for (int k = std::max(1, nMoves - 9); k <= nMoves; ++k) {
            const CPixelPoint at = geometry.StoneOrigin(doc.Moves()[static_cast<std::size_t>(k - 1)]);
            drawnOver += QRect(at.x, at.y, Picture::kStoneSize, Picture::kStoneSize);
        }
        int nDiffer = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (!drawnOver.contains(QPoint(x, y)) && page.pixel(x, y) != screen.pixel(x, y))
                    ++nDiffer;
        EXPECT_EQ(nDiffer, 0);
    }
}

TEST_F(Printing, PrinterNamesThatAreNotThereAreReportedNotIgnored)
{
    ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", 1))}));
    EXPECT_FALSE(PrintDirectOn(*Frame()->GetBoardView(), QStringLiteral("No Such Printer 42")));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"找不到打印机 No Such Printer 42。"});
}

TEST_F(Printing, WithNoPrinterAtAllPrintingSaysSo)
{
    if (HavePrinters())
        GTEST_SKIP() << "this machine has a printer";
    ASSERT_TRUE(Start({}));
    const std::vector<std::string> noPrinter{std::string(LoadString(AfxStr::NoPrinter))};
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrintDirect));
    EXPECT_EQ(ui.messages, noPrinter);
    ui.messages.clear();
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrintSetup));
    EXPECT_EQ(ui.messages, noPrinter);
    ui.messages.clear();
    EXPECT_FALSE(Start({QStringLiteral("-p"), QString::fromStdString(Record("g.krv", 1))}));
    EXPECT_EQ(app->GetExitCode(), 1);
    EXPECT_EQ(ui.messages, noPrinter);
}

TEST_F(Printing, PrintWithTheDialogCancelledPrintsNothingAndSaysNothing)
{
    ASSERT_TRUE(Start({}));
    PrintSetup().m_strPrinterName = QString::fromStdString(folder / "never.pdf");
    bool bSeen = false;
    WhenModalOpens<QPrintDialog>([&](QPrintDialog*) { bSeen = true; });
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrint));
    EXPECT_TRUE(bSeen);
    EXPECT_FALSE(std::filesystem::exists(folder / "never.pdf"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Printing, PrintWithTheDialogAcceptedWritesThePage)
{
    ASSERT_TRUE(Start({}));
    PrintSetup().m_strPrinterName = QString::fromStdString(folder / "accepted.pdf");
    WhenModalOpens<QPrintDialog>([](QPrintDialog*) {}, [](QPrintDialog* pDialog) { pDialog->accept(); });
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrint));
    EXPECT_TRUE(std::filesystem::exists(folder / "accepted.pdf"));
}

// The preview shows the one page, as many side by side as the setting says,
// and a change made in the preview is what the settings keep.
TEST_F(Printing, PreviewHonoursPreviewPagesAndKeepsTheChoice)
{
    Settings().setValue("Settings/PreviewPages", 2);
    ASSERT_TRUE(Start({QString::fromStdString(Record("g.krv", 3))}));
    EXPECT_EQ(PrintSetup().m_nPreviewPages, 2);
    bool bSeen = false;
    WhenModalOpens<QPrintPreviewDialog>([&](QPrintPreviewDialog* pPreview) {
        bSeen = true;
        auto* pWidget = pPreview->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pWidget, nullptr);
        pWidget->updatePreview();
        EXPECT_EQ(pWidget->pageCount(), 1);
        EXPECT_EQ(pWidget->viewMode(), QPrintPreviewWidget::FacingPagesView);
        pWidget->setSinglePageViewMode();
    });
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrintPreview));
    EXPECT_TRUE(bSeen);
    app->ExitInstance();
    Settings().sync();
    EXPECT_EQ(Settings().value("Settings/PreviewPages").toInt(), 1);
}

TEST_F(Printing, PreviewWithoutTheSettingLeavesItUnwritten)
{
    ASSERT_TRUE(Start({}));
    WhenModalOpens<QPrintPreviewDialog>([](QPrintPreviewDialog* pPreview) {
        EXPECT_EQ(pPreview->findChild<QPrintPreviewWidget*>()->viewMode(), QPrintPreviewWidget::SinglePageView);
    });
    EXPECT_TRUE(Frame()->RouteCommand(StdCmd::FilePrintPreview));
    app->ExitInstance();
    Settings().sync();
    EXPECT_FALSE(Settings().contains("Settings/PreviewPages"));
}

TEST(PrintSetup, PdfNamesAndTheirPrinter)
{
    EXPECT_TRUE(CPrintSetup::IsPdfName(QStringLiteral("/tmp/a b.pdf")));
    EXPECT_TRUE(CPrintSetup::IsPdfName(QStringLiteral("x.PDF")));
    EXPECT_FALSE(CPrintSetup::IsPdfName(QStringLiteral("pdf")));
    EXPECT_FALSE(CPrintSetup::IsPdfName(QStringLiteral("Office Laser")));

    CPrintSetup setup;
    setup.m_strPrinterName = QStringLiteral("out.pdf");
    QPrinter printer(QPrinter::ScreenResolution);
    ASSERT_TRUE(setup.ApplyTo(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("out.pdf"));

    // What a dialog chose is kept, except a file of another kind.
    printer.setOutputFileName(QStringLiteral("elsewhere.ps"));
    setup.TakeFrom(printer);
    EXPECT_EQ(setup.m_strPrinterName, QStringLiteral("out.pdf"));
    EXPECT_TRUE(setup.m_pageLayout.has_value());
}

} // namespace
