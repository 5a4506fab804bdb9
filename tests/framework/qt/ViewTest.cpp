#include "framework/qt/View.h"
#include "framework/qt/WaitUntil.h"

#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Draws one red square and counts its paints and the devices they went to.
class CSquareView : public CView
{
public:
    int m_nDraws = 0;
    QPaintDevice* m_pLastDevice = nullptr;
    void OnDraw(QPainter* pDC) override
    {
        ++m_nDraws;
        m_pLastDevice = pDC->device();
        pDC->fillRect(10, 10, 20, 20, Qt::red);
    }
};

TEST(View, AttachesToItsDocumentAndDetachesWhenDestroyed)
{
    CDocument doc, other;
    {
        CSquareView view;
        view.SetDocument(&doc);
        EXPECT_EQ(doc.GetObservers(), std::vector<CDocumentObserver*>{&view});
        view.SetDocument(&other);
        EXPECT_TRUE(doc.GetObservers().empty());
        EXPECT_EQ(other.GetObservers().size(), 1u);
    }
    EXPECT_TRUE(other.GetObservers().empty());
    other.UpdateAllViews();   // nothing left to call
}

TEST(View, UpdateOfTheDocumentRepaintsThroughOnDraw)
{
    CDocument doc;
    CSquareView view;
    view.SetDocument(&doc);
    view.resize(60, 60);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_SOON(view.m_nDraws > 0);
    const int before = view.m_nDraws;
    doc.UpdateAllViews();
    EXPECT_SOON(view.m_nDraws > before);
}

TEST(View, GainingOrLosingTheFocusRepaintsNothing)
{
    // A view draws the same either way; a third view's repaint shows when any
    // repaint the focus asked for would have come (the window paints them together).
    QWidget window;
    CSquareView first, second, sentinel;
    int nActivated = 0;
    first.SetActivationListener([&](CView*) { ++nActivated; });
    for (auto [pView, x] : {std::pair{&first, 0}, std::pair{&second, 60}, std::pair{&sentinel, 120}}) {
        pView->setParent(&window);
        pView->setFocusPolicy(Qt::StrongFocus);
        pView->setGeometry(x, 0, 60, 60);
    }
    window.resize(180, 60);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_SOON(first.m_nDraws > 0 && second.m_nDraws > 0 && sentinel.m_nDraws > 0);
    const int nFirst = first.m_nDraws, nSecond = second.m_nDraws, nSentinel = sentinel.m_nDraws;

    first.setFocus();
    second.setFocus();
    first.setFocus();
    ASSERT_TRUE(first.hasFocus());
    sentinel.update();
    ASSERT_SOON(sentinel.m_nDraws > nSentinel);
    EXPECT_EQ(first.m_nDraws, nFirst);
    EXPECT_EQ(second.m_nDraws, nSecond);
    EXPECT_EQ(nActivated, 2);   // the focus still makes the view the active one
}

TEST(View, DefaultEraseFillsWithTheWindowColourBeforeDrawing)
{
    CSquareView view;
    view.resize(60, 60);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 50), view.palette().color(QPalette::Base));
}

TEST(View, PrintsAPageThroughTheSameOnDraw)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CSquareView view;
    view.resize(60, 60);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    CPrintInfo info{&printer, true, false};
    ASSERT_TRUE(view.OnPreparePrinting(&info));   // direct: no dialog
    ASSERT_TRUE(view.PrintPage(printer, &info));
    EXPECT_EQ(view.m_pLastDevice, &printer);
    QFile pdf(dir.filePath("page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
