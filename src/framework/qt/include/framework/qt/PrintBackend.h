#pragma once

#include <QString>

#include <functional>

class CPrintSetup;
class QPainter;
class QPrinter;
class QWidget;

// Everything printing asks of Qt Print Support. It lives in a module of its own
// (karvo-print.so), installed with the program and loaded on the first print,
// preview or print setup, so that a start that never prints never loads Print
// Support. The module calls nothing of the program: all it needs comes in here.
class CPrintBackend
{
public:
    virtual bool HasPrinters() = 0;
    // A printer at screen resolution: the board keeps its pixel size on the page.
    virtual QPrinter* NewPrinter() = 0;
    virtual void DeletePrinter(QPrinter* pPrinter) = 0;
    virtual bool IsValid(const QPrinter& printer) = 0;
    // See CPrintSetup::ApplyTo and TakeFrom.
    virtual bool ApplySetup(const CPrintSetup& setup, QPrinter& printer) = 0;
    virtual void TakeSetup(CPrintSetup& setup, const QPrinter& printer) = 0;
    // Qt's print dialog; with a title, only the printer and its paper are chosen
    // (Print Setup). True when accepted.
    virtual bool AskPrinter(QPrinter& printer, QWidget* pOwner, const QString& strSetupTitle) = 0;
    // One page drawn by fnDraw, with pictures kept lossless; false when the
    // printer cannot be drawn on.
    virtual bool PrintPage(QPrinter& printer, const std::function<void(QPainter*)>& fnDraw) = 0;
    // Qt's preview, fnPaint drawing its pages; nPages (0, 1 or 2) is the number
    // of pages side by side it starts with and what it was left showing.
    virtual void Preview(QPrinter& printer, QWidget* pOwner, int& nPages,
                         const std::function<void(QPrinter*)>& fnPaint) = 0;

protected:
    ~CPrintBackend() = default;
};

// The module's entry point, by this name: the version is part of it.
#define KARVO_PRINT_BACKEND_ENTRY "karvo_print_backend_1"

// The print module, loaded on the first call; null when it cannot be loaded
// (said once on the console). It is looked for beside the program, then in the
// program's library folder.
CPrintBackend* PrintBackend();
// Loads the module from this file instead: for programs that do not live
// beside it, such as the tests. Before the first PrintBackend().
void SetPrintModulePath(const QString& strPath);

// A printer of the print module, deleted by it.
class CPrinter
{
public:
    explicit CPrinter(CPrintBackend& backend) : m_backend(backend), m_pPrinter(backend.NewPrinter()) {}
    ~CPrinter() { m_backend.DeletePrinter(m_pPrinter); }
    CPrinter(const CPrinter&) = delete;
    CPrinter& operator=(const CPrinter&) = delete;

    QPrinter& Get() const { return *m_pPrinter; }

private:
    CPrintBackend& m_backend;
    QPrinter* m_pPrinter;
};
