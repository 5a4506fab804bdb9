#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

class QPrinter;

// The printer every print job starts from: the system's default printer until
// Print Setup or the command line chooses another. A name ending in ".pdf"
// is not a printer but the PDF file to write.
class CPrintSetup
{
public:
    QString m_strPrinterName;                 // empty: the system's default printer
    std::optional<QPageLayout> m_pageLayout;  // paper and orientation from Print Setup
    int m_nPreviewPages = 0;                  // pages side by side in print preview; 0: preview decides

    static bool IsPdfName(const QString& strName)
    {
        return strName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    }

    // Points printer at the chosen printer. False when that printer is not
    // there: a name that no installed printer has, or no printer at all; or
    // when the print module cannot be loaded. Both go through that module.
    bool ApplyTo(QPrinter& printer) const;
    // Keeps what a dialog chose on printer for the next jobs.
    void TakeFrom(const QPrinter& printer);

    // Why ApplyTo failed, for the message the user sees.
    std::string ProblemText() const;
};

// The one setup all views print with.
CPrintSetup& PrintSetup();
