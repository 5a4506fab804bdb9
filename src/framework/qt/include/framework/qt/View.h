#pragma once

#include "framework/core/Document.h"
#include "framework/qt/CmdTarget.h"

#include <QWidget>

#include <functional>

class QPainter;
class QPrinter;

// What a print job tells the view.
struct CPrintInfo
{
    QPrinter* m_pPrinter = nullptr;
    bool m_bDirect = false;     // print without asking (no dialog)
    bool m_bPreview = false;
};

// A window that shows one document. Every paint, print and preview page goes
// through OnDraw with a fresh painter; a change of the document's position or
// record, and its initial update, repaint the whole client area.
class CView : public QWidget, public CDocumentObserver, public CCmdTarget
{
public:
    explicit CView(QWidget* pParent = nullptr);
    ~CView() override;

    // Attaches the view to pDoc (and detaches it from the one before).
    void SetDocument(CDocument* pDoc);
    CDocument* GetDocument() const { return m_pDocument; }

    // Told when a click or the keyboard makes this the active view.
    void SetActivationListener(std::function<void(CView*)> fnListener);

    void OnDocumentChanged(DocChange changes) override;
    void OnInitialUpdate() override;

    // Draws the view on pDC: the screen, a printer page or a preview page.
    virtual void OnDraw(QPainter* pDC) = 0;

    // Printing. The client size stays the size of the image in the printer's units.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(QPainter* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(QPainter* pDC, CPrintInfo* pInfo);
    // The standard print dialog; false when the user cancels it.
    bool DoPreparePrinting(CPrintInfo* pInfo);
    // One page through OnDraw; false when the printer cannot be drawn on.
    bool PrintPage(QPrinter& printer, CPrintInfo* pInfo);
    // Prints on the printer of PrintSetup(), asking first unless bDirect. True
    // when the page went out; a missing printer or a failure is reported in a
    // message, a cancelled dialog is not.
    bool OnFilePrint(bool bDirect = false);
    // The page in Qt's preview, as many side by side as PrintSetup() says; a
    // change of that number in the preview is kept there.
    void OnFilePrintPreview();

protected:
    // Before OnDraw; true when the background is handled. The default fills the
    // client area with the window colour.
    virtual bool OnEraseBkgnd(QPainter* pDC);

    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    void Activate();

    CDocument* m_pDocument = nullptr;
    std::function<void(CView*)> m_fnActivated;
};
