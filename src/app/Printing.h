#pragma once

#include <QString>

class CView;
class QWidget;

// Print Setup: Qt's printer dialog, whose choice of printer and paper the
// following print jobs use. Without any printer it says so instead.
void OnFilePrintSetup(QWidget* pOwner);

// Prints pView's page without a dialog on strPrinter ("pt" and the shell's
// printto), or on the chosen printer when strPrinter is empty; the choice of
// Print Setup is left as it was. True when the page went out.
bool PrintDirectOn(CView& view, const QString& strPrinter);
